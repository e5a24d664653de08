#pragma once
// The main window's pages and the wizards of its action pages: which page opens on which
// command and what it does on the way, the Next, Back, Start Page and Stop buttons, the
// wizard's step rules, the device and default-options dialogs as the window opens them,
// and help by page. Everything runs on the user-interface thread; an action started by
// Next runs inside the click and lets events through, so these handlers re-enter and
// the flags below keep them apart.

#include "core/interfaces/DriveServices.h"
#include "core/interfaces/MainPage.h"
#include "shell/ShellServices.h"

#include <Qt>

namespace shell {

class PageController {
public:
    explicit PageController(const ShellServices& services) : s_(services) {}

    // The buttons of the action pages.
    void stepNext(core::ActionPage page);
    void stepBack(core::ActionPage page);
    void startAction();
    void stopAction(core::ActionPage page);

    // A wizard step change: refused (false) while a long operation holds the window;
    // otherwise the buttons take the step's look, the step's rules run and the step shows.
    bool setWizardStep(core::Wizard wizard, int step);

    // Opening pages. switchTask asks to save a changed job first, whatever the item.
    void switchTask(int item);
    void openBackupTask(bool force);
    void openRestoreTask();
    void openScheduleTask();
    void openEraseTask();
    void eraseModeChosen();

    // The dialogs, with taskInProgress and modalDialogOpen held while they are up.
    void
    openDeviceSettingsDialog(core::DeviceDialogCause cause = core::DeviceDialogCause::UserCommand);
    void openDefaultOptions();
    // The device caption opens the dialog without a test; the device buttons not while an
    // action is busy or a modal dialog is up.
    void openDeviceFromCaption();
    void openDeviceSettings();

    // A key the window sees before its controls: F1 alone opens the help of the page.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void showPageHelp();

private:
    void nextOnWizard(core::Wizard wizard);
    void showStartPageCleared();

    ShellServices s_;
};

} // namespace shell
