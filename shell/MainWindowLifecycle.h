#pragma once
// The life of the main window: its load (hidden), its showing and first activation
// (tray icon, placement from the settings, the recorder check), the close requests with
// their rules, the unload that cleans up and saves the settings, and the exit command.
// The program ends when both the main window and the tray host are unloaded.

#include "core/program/InitDataStore.h"
#include "core/settings/WindowPlacement.h"
#include "shell/CloseRules.h"
#include "shell/ShellServices.h"

#include <functional>

namespace shell {

class PageController;
class TrayController;

class MainWindowLifecycle final : public core::InitDataStore {
public:
    MainWindowLifecycle(const ShellServices& services, PageController& pages)
        : s_(services), pages_(pages) {}

    // The tray host, which the main window's close and activation use.
    void setTrayHost(TrayController& tray) { tray_ = &tray; }

    // The window's load: events let through once, the start page chosen, the program's
    // load steps (records, settings, device settings), then the caption and the window
    // hidden until the tray host shows it.
    void loadWindow(const std::function<void()>& loadSteps);

    // Shows the window without modality; its first showing is its first activation.
    void showMainWindow();

    // A request to close the window; true when the window unloaded.
    bool requestClose(CloseKind kind);

    // The exit command's first half: the close of the exit request.
    void requestExit();

    bool isUnloaded() const { return unloaded_; }

    // Ends the program once the tray host is gone too.
    void endIfAllUnloaded();

    // The settings: read (with the start page's option boxes shown again and the work
    // folder resolved), and saved with the window's placement as it is now.
    void readInitData() override;
    void saveInitData() override;

private:
    void windowActivated();
    void placeFromSettings();
    void unloadWindow();
    bool trayIconShown() const;

    ShellServices s_;
    PageController& pages_;
    TrayController* tray_ = nullptr;
    bool unloaded_ = false;
};

} // namespace shell
