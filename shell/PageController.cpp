/*
 * Drives the main window's pages: the Next and Back buttons of the backup and restore wizards, the
 * stop button, switching tasks, and the device settings and default options dialogs. Each Next or
 * Back reads the wizard's current step from the view, then either moves between the edit and ready
 * steps or starts the action through the action drivers or the restore page. The UiGate flags are
 * the shared state: actionBusy blocks stepping and wizard changes, while guards hold
 * modalDialogOpen and taskInProgress as dialogs or actions run, so the other entry points and the
 * close rules refuse meanwhile.
 */
#include "shell/PageController.h"

#include "core/files/FileHelpers.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/CoreDialogs.h"
#include "core/interfaces/JobPage.h"
#include "core/interfaces/MainView.h"
#include "core/interfaces/RestorePage.h"
#include "core/interfaces/WizardLook.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/system/HelpTopics.h"
#include "core/verify/VerifyReports.h"

namespace shell {

void PageController::stepNext(core::ActionPage page) {
    // A press of Next is ignored while an action runs or a dialog is open, including the one this
    // method holds open itself.
    if (s_.gate.actionBusy || s_.gate.modalDialogOpen)
        return;
    // Held for the whole action, so a second press and the tray popup stay quiet.
    core::FlagGuard modal(s_.gate.modalDialogOpen);
    switch (page) {
    case core::ActionPage::Backup:
        nextOnWizard(core::Wizard::Backup);
        break;
    case core::ActionPage::Restore:
        nextOnWizard(core::Wizard::Restore);
        break;
    case core::ActionPage::Erase:
        // Erase has no wizard, so Next starts the erase directly.
        s_.actions.startErase();
        break;
    }
}

void PageController::nextOnWizard(core::Wizard wizard) {
    const int step = s_.view.wizardStep(wizard);
    // From the edit step, Next only moves to the ready step; a second Next at the ready step
    // starts the action. Any other step value does nothing.
    if (step == core::kEditStep)
        setWizardStep(wizard, core::kReadyStep);
    else if (step == core::kReadyStep && wizard == core::Wizard::Backup)
        s_.actions.startBackup();
    else if (step == core::kReadyStep)
        s_.restore.startRestore();
}

void PageController::stepBack(core::ActionPage page) {
    // The erase page has no Back.
    if (page == core::ActionPage::Erase)
        return;
    const core::Wizard wizard =
        page == core::ActionPage::Backup ? core::Wizard::Backup : core::Wizard::Restore;
    const int step = s_.view.wizardStep(wizard);
    if (step == core::kEditStep)
        s_.view.showPage(core::MainPage::Start); // without the start page's clean-up
    else if (step == core::kReadyStep)
        setWizardStep(wizard, core::kEditStep);
}

void PageController::startAction() {
    if (!s_.gate.actionBusy)
        switchTask(core::kTaskStartPage);
}

void PageController::stopAction(core::ActionPage page) {
    // The stop request is made first, then the Stop button is greyed so the request cannot be made
    // again from it.
    core::RunningAction::requestStop();
    s_.view.setStopEnabled(page, false);
    // During an erase, the drive is released at once and the log explains the wait.
    if (s_.shell.eraseInProgress) {
        // An erase cannot be interrupted; the action ends when it is done.
        s_.shell.driveInUse = false;
        s_.eventLog.logEvent(
            QStringLiteral("The action will stop after erasing complete, please wait."));
    } else if (s_.shell.eventPage != core::ActionPage::Erase) {
        s_.view.setProgressCaption(s_.shell.eventPage,
                                   QStringLiteral("Stop action, please wait..."));
    }
    // Pending events run before the medium is unlocked, so the new caption and log line show
    // first.
    s_.pump.processEvents();
    s_.drives.unlockMedium();
}

bool PageController::setWizardStep(core::Wizard wizard, int step) {
    // Steps outside kEditStep to kReadyStep, and any change while an action runs, return false
    // without touching the view.
    if (s_.gate.actionBusy || step < core::kEditStep || step > core::kReadyStep)
        return false;
    const core::ActionPage page = core::actionPageOf(wizard);
    s_.view.setNextLook(page, core::nextLookOnStep(wizard, step));
    s_.view.setBackEnabled(page, core::backEnabledOnStep(step));
    // At the backup's ready step, the earlier collection is dropped and the summary is built again
    // from the current job.
    if (wizard == core::Wizard::Backup && step == core::kReadyStep) {
        s_.view.setNextVisible(page, true);
        s_.actions.forgetBackupCollection();
        s_.actions.showActionSummary(core::ActionPage::Backup);
    } else if (wizard == core::Wizard::Restore) {
        // The restore page sets up its own controls for either step.
        s_.restore.showRestoreStep(step);
    }
    s_.view.showWizardStep(wizard, step);
    return true;
}

void PageController::switchTask(int item) {
    // Every item asks the save question first, the unknown ones too; Cancel leaves the current
    // page as it is.
    if (!s_.job.confirmSaveJobChanges())
        return;
    switch (item) {
    case core::kTaskStartPage:
        showStartPageCleared();
        break;
    case core::kTaskBackup:
        openBackupTask(false);
        break;
    case core::kTaskRestore:
        openRestoreTask();
        break;
    case core::kTaskSchedule:
        openScheduleTask();
        break;
    case core::kTaskErase:
        openEraseTask();
        break;
    default:
        break;
    }
}

void PageController::showStartPageCleared() {
    {
        // The busy pointer covers only the clean-up; the start page is shown after the pointer
        // scope ends.
        core::BusyPointerScope busy(s_.busy);
        s_.job.deleteTempIndexFiles();
        s_.verifyReports.clearDiscLogs();
        s_.job.clearContentsAndPlan();
        s_.restore.clearIndexAndTree();
        s_.pump.processEvents();
    }
    s_.view.showPage(core::MainPage::Start);
    s_.pump.processEvents();
}

void PageController::openBackupTask(bool force) {
    s_.job.openBackupTask(force);
}

void PageController::openRestoreTask() {
    // When the restore page is already showing, only its buttons are refreshed; the target,
    // defaults and step reset run only on arrival from another page.
    if (s_.view.currentPage() != core::MainPage::Restore) {
        const QString target =
            core::readIniValue(core::kKeyTarget.section.toString(), core::kKeyTarget.key.toString(),
                               QString(), s_.context.settingsFile());
        // A stored target that is not an existing absolute folder is replaced by an empty one.
        s_.restore.setRestoreTarget(core::isAbsoluteExistingDirectory(target) ? target : QString());
        s_.restore.showRestoreTargetFreeSpace();
        s_.restore.applyRestoreDefaults(s_.context.settings().skipOpen,
                                        s_.context.settings().skipSystem,
                                        s_.context.settings().Default);
        // Through the last step and back, so the page's step rules run for both.
        setWizardStep(core::Wizard::Restore, core::kReadyStep);
        setWizardStep(core::Wizard::Restore, core::kEditStep);
        s_.restore.resetRestorePage();
        {
            // Held while the page shows and events run, so stepNext and openDeviceSettings ignore
            // input during that time.
            core::FlagGuard quiet(s_.gate.modalDialogOpen);
            s_.view.showPage(core::MainPage::Restore);
            s_.pump.processEvents();
        }
        s_.restore.focusLoadDisc();
    }
    s_.restore.updateRestoreButtons();
    s_.pump.processEvents();
}

void PageController::openScheduleTask() {
    // The schedule page is an empty page: nothing fills or runs schedules.
    if (s_.view.currentPage() != core::MainPage::Schedule)
        s_.view.showPage(core::MainPage::Schedule);
    s_.pump.processEvents();
}

void PageController::openEraseTask() {
    if (s_.view.currentPage() != core::MainPage::Erase) {
        s_.view.selectQuickErase();
        s_.view.showPage(core::MainPage::Erase);
        s_.actions.showActionSummary(core::ActionPage::Erase);
    }
    s_.pump.processEvents();
}

void PageController::eraseModeChosen() {
    s_.actions.showActionSummary(core::ActionPage::Erase);
}

void PageController::openDeviceSettingsDialog(core::DeviceDialogCause cause) {
    // The recorders and device mode are taken before the dialog so a change can be detected
    // afterwards.
    const core::RecorderSet before = s_.recorders.inUse;
    const int mode = s_.context.devices().deviceMode;
    core::FlagGuard modal(s_.gate.modalDialogOpen);
    // Both flags are held, so the command items disable and a close request is refused while the
    // dialog is open.
    core::FlagGuard task(s_.gate.taskInProgress);
    s_.drives.showDeviceDialog(cause);
    s_.pump.processEvents();
    // The dialog reads the device settings again when it saves them.
    s_.view.setDeviceCaption(s_.drives.deviceCaption());
    // With the same drives and mode as before, nothing further is redone.
    if (s_.recorders.inUse.sameDrives(before) && s_.context.devices().deviceMode == mode)
        return;
    // The recorders changed: a page standing on its last step shows its summary again.
    switch (s_.view.currentPage()) {
    case core::MainPage::Backup:
        if (s_.view.wizardStep(core::Wizard::Backup) == core::kReadyStep)
            s_.actions.showActionSummary(core::ActionPage::Backup);
        break;
    case core::MainPage::Restore:
        if (s_.view.wizardStep(core::Wizard::Restore) == core::kReadyStep)
            s_.actions.showActionSummary(core::ActionPage::Restore);
        break;
    case core::MainPage::Erase:
        // Erase has no wizard steps, so its summary is always built again.
        s_.actions.showActionSummary(core::ActionPage::Erase);
        break;
    default:
        break;
    }
}

void PageController::openDefaultOptions() {
    core::FlagGuard modal(s_.gate.modalDialogOpen);
    core::FlagGuard task(s_.gate.taskInProgress);
    s_.dialogs.runDefaultOptionsDialog();
    s_.pump.processEvents();
}

void PageController::openDeviceFromCaption() {
    openDeviceSettingsDialog();
}

void PageController::openDeviceSettings() {
    // This entry checks the gate itself, whereas openDeviceFromCaption opens the dialog without
    // any check.
    if (!s_.gate.actionBusy && !s_.gate.modalDialogOpen)
        openDeviceSettingsDialog();
}

void PageController::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers refused = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only Shift, Ctrl and Alt block help, so F1 alone shows it, and so does F1 with another
    // modifier such as Meta.
    if (key == Qt::Key_F1 && !(modifiers & refused))
        showPageHelp();
}

void PageController::showPageHelp() {
    QString topic;
    switch (s_.view.currentPage()) {
    case core::MainPage::Start:
        topic = core::kHelpStartPage;
        break;
    case core::MainPage::Backup:
        topic = core::kHelpBackupWindow;
        break;
    case core::MainPage::Restore:
        topic = core::kHelpRestoreWindow;
        break;
    case core::MainPage::Erase:
        topic = core::kHelpEraseDisc;
        break;
    case core::MainPage::Schedule:
        return; // the schedule page has no help
    }
    core::showHelpTopic(s_.context, topic, s_.launcher);
}

} // namespace shell
