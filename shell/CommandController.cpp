/*
 * Routes the items of the command buttons and context menus. An item's state comes from
 * commandItemState, over a context read fresh from the gate, view, settings, tray, schedule list
 * and job page each time a list opens. A chosen item goes to the page controller, the job page,
 * the window lifecycle or the tray controller. The restore context menu is handed to
 * RestoreMenuCommands, which is built here with callbacks into the page controller.
 */
#include "shell/CommandController.h"

#include "core/grids/TextGrid.h"
#include "core/interfaces/CoreDialogs.h"
#include "core/interfaces/JobPage.h"
#include "core/interfaces/MainView.h"
#include "core/program/FlagGuard.h"
#include "core/system/FileManager.h"
#include "core/system/HelpTopics.h"
#include "shell/MainWindowLifecycle.h"
#include "shell/PageController.h"
#include "shell/TrayController.h"

namespace shell {

// The lambdas capture pages by reference, so the PageController must outlive this controller;
// MainShell declares pages before commands, which destroys it after them.
CommandController::CommandController(const ShellServices& services, PageController& pages,
                                     MainWindowLifecycle& main, TrayController& tray)
    : s_(services), pages_(pages), main_(main), tray_(tray),
      restoreMenu_({.page = services.restore,
                    .launcher = services.launcher,
                    .prompt = services.prompt,
                    .openDeviceSettingsDialog = [&pages] { pages.openDeviceSettingsDialog(); },
                    .openDefaultOptions =
                        [&pages] {
                            pages.openDefaultOptions();
                        }}) {}

CommandContext CommandController::context() const {
    CommandContext context;
    context.actionBusy = s_.gate.actionBusy;
    context.taskInProgress = s_.gate.taskInProgress;
    context.page = s_.view.currentPage();
    // The tray item is offered only when the option is on and the icon actually exists, matching
    // the close rule that hides the window only while an icon is there.
    context.trayOffered = s_.context.settings().SystemTray && tray_.iconShown();
    // The count includes the caption row, so Delete and Clear All are enabled only at 2 or more.
    context.scheduleRows = s_.scheduleList.rows();
    context.saveJobEnabled = s_.job.saveJobEnabled();
    return context;
}

core::ItemState CommandController::itemState(CommandButton button, int id) const {
    return commandItemState(button, id, context());
}

void CommandController::itemChosen(CommandButton button, int id) {
    switch (button) {
    case CommandButton::File:
        fileChosen(id);
        break;
    case CommandButton::Action:
        // Every identifier goes to switchTask, which asks the save question first.
        pages_.switchTask(id);
        break;
    case CommandButton::Options:
        if (id == kOptionsDevice)
            pages_.openDeviceSettingsDialog();
        else if (id == kOptionsDefault)
            pages_.openDefaultOptions();
        break;
    case CommandButton::Help:
        helpChosen(id);
        break;
    case CommandButton::Schedule:
        // Nothing fills the schedule list, so deleting and clearing have nothing to do.
        if (id == kScheduleOpen)
            pages_.openScheduleTask();
        break;
    }
}

void CommandController::fileChosen(int id) {
    switch (id) {
    case kFileNewJob:
        s_.job.newJobCommand();
        break;
    case kFileOpenJob:
        s_.job.openJobFile(QString());
        break;
    case kFileSaveJob:
        s_.job.saveJobCommand();
        break;
    case kFileMinimizeToTray:
        // The close from the program hides the window, the tray icon being there.
        main_.requestClose(CloseKind::FromProgram);
        break;
    case kFileExit:
        tray_.exitProgram();
        break;
    default:
        break;
    }
}

void CommandController::helpChosen(int id) {
    if (id == kHelpContentsItem) {
        core::showHelpTopic(s_.context, core::kHelpContents, s_.launcher);
    } else if (id == kHelpAbout) {
        // The guard holds modalDialogOpen for the About dialog's run, as PageController does
        // around its own dialogs.
        core::FlagGuard modal(s_.gate.modalDialogOpen);
        s_.dialogs.runAboutDialog();
    }
}

core::DisabledBackupItems CommandController::backupMenuOpening() const {
    return s_.job.disabledMenuItems();
}

void CommandController::backupMenuChosen(core::BackupMenuItem item) {
    switch (item) {
    case core::BackupMenuItem::LaunchExplorer:
        core::openExplorer(s_.job.selectedItemFolder(), s_.launcher, s_.prompt);
        break;
    case core::BackupMenuItem::DeviceSettings:
        pages_.openDeviceSettingsDialog();
        break;
    case core::BackupMenuItem::DefaultOptions:
        pages_.openDefaultOptions();
        break;
    // Every other backup menu item is left to the job page's own command handling.
    default:
        s_.job.menuCommand(item);
        break;
    }
}

} // namespace shell
