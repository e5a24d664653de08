#pragma once
// The restore kit's one window without its widgets: its set-up when it loads, its first
// activation (placed over the whole screen and maximised, then the device settings dialog,
// which opens at every start), the refusal to close while an action runs, and the buttons of
// its only page: Next and Back through the restore wizard's two steps, Stop, and "&About" in
// the place of the main program's start-page button. Nothing is saved when it closes.

#include <functional>

namespace core {
class ActionDrivers;
class DriveServices;
class EventPump;
class MainView;
class ProgramContext;
class RestorePage;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace mendloft {

struct KitWindowServices {
    core::ProgramContext& context; // the work folder set when the window loads
    core::UiGate& gate;
    const core::RecorderSets& recorders;
    core::MainView& view;
    core::EventPump& pump;
    core::RestorePage& restore;
    core::ActionDrivers& actions;
    core::DriveServices& drives;
    // The about box, modal.
    std::function<void()> runAboutDialog;
};

class KitWindowRules {
public:
    explicit KitWindowRules(const KitWindowServices& services) : s_(services) {}

    // The window's load: set up, hidden and laid out. The start shows it afterwards.
    void loadWindow();
    // Only the first activation does anything.
    void windowActivated();
    bool activated() const { return activated_; }
    // True when the window may close: neither actionBusy nor taskInProgress is set.
    bool mayClose() const;

    void stepNext();
    void stepBack();
    void stopAction();
    void startAction();
    // The device settings dialog, with taskInProgress and modalDialogOpen held while it is up;
    // a change of the drives or the mode writes the restore summary again on the last step.
    void openDeviceSettingsDialog();

    // A wizard step: refused (false) while a long operation holds the window.
    bool setWizardStep(int step);

private:
    void setupRestoreWindow();

    KitWindowServices s_;
    bool activated_ = false;
};

} // namespace mendloft
