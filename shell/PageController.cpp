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

namespace core {

void PageController::stepNext(ActionPage page) {
    if (s_.gate.actionBusy || s_.gate.modalDialogOpen)
        return;
    // Held for the whole action, so a second press and the tray popup stay quiet.
    FlagGuard modal(s_.gate.modalDialogOpen);
    switch (page) {
    case ActionPage::Backup:
        nextOnWizard(Wizard::Backup);
        break;
    case ActionPage::Restore:
        nextOnWizard(Wizard::Restore);
        break;
    case ActionPage::Erase:
        s_.actions.startErase();
        break;
    }
}

void PageController::nextOnWizard(Wizard wizard) {
    const int step = s_.view.wizardStep(wizard);
    if (step == kEditStep)
        setWizardStep(wizard, kReadyStep);
    else if (step == kReadyStep && wizard == Wizard::Backup)
        s_.actions.startBackup();
    else if (step == kReadyStep)
        s_.restore.startRestore();
}

void PageController::stepBack(ActionPage page) {
    if (page == ActionPage::Erase)
        return;
    const Wizard wizard = page == ActionPage::Backup ? Wizard::Backup : Wizard::Restore;
    const int step = s_.view.wizardStep(wizard);
    if (step == kEditStep)
        s_.view.showPage(MainPage::Start); // without the start page's clean-up
    else if (step == kReadyStep)
        setWizardStep(wizard, kEditStep);
}

void PageController::startAction() {
    if (!s_.gate.actionBusy)
        switchTask(kTaskStartPage);
}

void PageController::stopAction(ActionPage page) {
    RunningAction::requestStop();
    s_.view.setStopEnabled(page, false);
    if (s_.shell.eraseInProgress) {
        // An erase cannot be interrupted; the action ends when it is done.
        s_.shell.driveInUse = false;
        s_.eventLog.logEvent(
            QStringLiteral("The action will stop after erasing complete, please wait."));
    } else if (s_.shell.eventPage != ActionPage::Erase) {
        s_.view.setProgressCaption(s_.shell.eventPage,
                                   QStringLiteral("Stop action, please wait..."));
    }
    s_.pump.processEvents();
    s_.drives.unlockMedium();
}

bool PageController::setWizardStep(Wizard wizard, int step) {
    if (s_.gate.actionBusy || step < kEditStep || step > kReadyStep)
        return false;
    const ActionPage page = actionPageOf(wizard);
    s_.view.setNextLook(page, nextLookOnStep(wizard, step));
    s_.view.setBackEnabled(page, backEnabledOnStep(step));
    if (wizard == Wizard::Backup && step == kReadyStep) {
        s_.view.setNextVisible(page, true);
        s_.actions.forgetBackupCollection();
        s_.actions.showActionSummary(ActionPage::Backup);
    } else if (wizard == Wizard::Restore) {
        s_.restore.showRestoreStep(step);
    }
    s_.view.showWizardStep(wizard, step);
    return true;
}

void PageController::switchTask(int item) {
    if (!s_.job.confirmSaveJobChanges())
        return;
    switch (item) {
    case kTaskStartPage:
        showStartPageCleared();
        break;
    case kTaskBackup:
        openBackupTask(false);
        break;
    case kTaskRestore:
        openRestoreTask();
        break;
    case kTaskSchedule:
        openScheduleTask();
        break;
    case kTaskErase:
        openEraseTask();
        break;
    default:
        break;
    }
}

void PageController::showStartPageCleared() {
    {
        BusyPointerScope busy(s_.busy);
        s_.job.deleteTempIndexFiles();
        s_.verifyReports.clearDiscLogs();
        s_.job.clearContentsAndPlan();
        s_.restore.clearIndexAndTree();
        s_.pump.processEvents();
    }
    s_.view.showPage(MainPage::Start);
    s_.pump.processEvents();
}

void PageController::openBackupTask(bool force) {
    s_.job.openBackupTask(force);
}

void PageController::openRestoreTask() {
    if (s_.view.currentPage() != MainPage::Restore) {
        const QString target =
            readIniValue(kKeyTarget.section.toString(), kKeyTarget.key.toString(), QString(),
                         s_.context.settingsFile());
        s_.restore.setRestoreTarget(isAbsoluteExistingDirectory(target) ? target : QString());
        s_.restore.showRestoreTargetFreeSpace();
        s_.restore.applyRestoreDefaults(s_.context.settings().skipOpen,
                                        s_.context.settings().skipSystem,
                                        s_.context.settings().Default);
        // Through the last step and back, so the page's step rules run for both.
        setWizardStep(Wizard::Restore, kReadyStep);
        setWizardStep(Wizard::Restore, kEditStep);
        s_.restore.resetRestorePage();
        {
            FlagGuard quiet(s_.gate.modalDialogOpen);
            s_.view.showPage(MainPage::Restore);
            s_.pump.processEvents();
        }
        s_.restore.focusLoadDisc();
    }
    s_.restore.updateRestoreButtons();
    s_.pump.processEvents();
}

void PageController::openScheduleTask() {
    // The schedule page is an empty page: nothing fills or runs schedules.
    if (s_.view.currentPage() != MainPage::Schedule)
        s_.view.showPage(MainPage::Schedule);
    s_.pump.processEvents();
}

void PageController::openEraseTask() {
    if (s_.view.currentPage() != MainPage::Erase) {
        s_.view.selectQuickErase();
        s_.view.showPage(MainPage::Erase);
        s_.actions.showActionSummary(ActionPage::Erase);
    }
    s_.pump.processEvents();
}

void PageController::eraseModeChosen() {
    s_.actions.showActionSummary(ActionPage::Erase);
}

void PageController::openDeviceSettingsDialog(DeviceDialogCause cause) {
    const RecorderSet before = s_.recorders.inUse;
    const int mode = s_.context.devices().deviceMode;
    FlagGuard modal(s_.gate.modalDialogOpen);
    FlagGuard task(s_.gate.taskInProgress);
    s_.drives.showDeviceDialog(cause);
    s_.pump.processEvents();
    // The dialog reads the device settings again when it saves them.
    s_.view.setDeviceCaption(s_.drives.deviceCaption());
    if (s_.recorders.inUse.sameDrives(before) && s_.context.devices().deviceMode == mode)
        return;
    // The recorders changed: a page standing on its last step shows its summary again.
    switch (s_.view.currentPage()) {
    case MainPage::Backup:
        if (s_.view.wizardStep(Wizard::Backup) == kReadyStep)
            s_.actions.showActionSummary(ActionPage::Backup);
        break;
    case MainPage::Restore:
        if (s_.view.wizardStep(Wizard::Restore) == kReadyStep)
            s_.actions.showActionSummary(ActionPage::Restore);
        break;
    case MainPage::Erase:
        s_.actions.showActionSummary(ActionPage::Erase);
        break;
    default:
        break;
    }
}

void PageController::openDefaultOptions() {
    FlagGuard modal(s_.gate.modalDialogOpen);
    FlagGuard task(s_.gate.taskInProgress);
    s_.dialogs.runDefaultOptionsDialog();
    s_.pump.processEvents();
}

void PageController::openDeviceFromCaption() {
    openDeviceSettingsDialog();
}

void PageController::openDeviceSettings() {
    if (!s_.gate.actionBusy && !s_.gate.modalDialogOpen)
        openDeviceSettingsDialog();
}

void PageController::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers refused = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (key == Qt::Key_F1 && !(modifiers & refused))
        showPageHelp();
}

void PageController::showPageHelp() {
    QString topic;
    switch (s_.view.currentPage()) {
    case MainPage::Start:
        topic = kHelpStartPage;
        break;
    case MainPage::Backup:
        topic = kHelpBackupWindow;
        break;
    case MainPage::Restore:
        topic = kHelpRestoreWindow;
        break;
    case MainPage::Erase:
        topic = kHelpEraseDisc;
        break;
    case MainPage::Schedule:
        return; // the schedule page has no help
    }
    showHelpTopic(s_.context, topic, s_.launcher);
}

} // namespace core
