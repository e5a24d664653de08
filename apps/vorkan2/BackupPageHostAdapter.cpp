#include "apps/vorkan2/BackupPageHostAdapter.h"

#include "core/grids/ActionGrids.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/MainView.h"
#include "core/verify/VerifyReports.h"
#include "shell/MainShell.h"

namespace core {

bool BackupPageHostAdapter::isBackupPageShown() {
    return shell_ && shell_->services.view.currentPage() == MainPage::Backup;
}

void BackupPageHostAdapter::showBackupPage() {
    if (shell_)
        shell_->services.view.showPage(MainPage::Backup);
}

int BackupPageHostAdapter::backupWizardStep() {
    return shell_ ? shell_->services.view.wizardStep(Wizard::Backup) : kEditStep;
}

void BackupPageHostAdapter::setBackupWizardStep(int step) {
    if (shell_)
        shell_->pages.setWizardStep(Wizard::Backup, step);
}

void BackupPageHostAdapter::clearBackupActionGrids() {
    grids_.emptyPage(ActionPage::Backup);
}

void BackupPageHostAdapter::clearDiscLogs() {
    verifyReports_.clearDiscLogs();
}

void BackupPageHostAdapter::showActionSummary(int page) {
    if (shell_ && page >= 0 && page <= 2)
        shell_->services.actions.showActionSummary(static_cast<ActionPage>(page));
}

void BackupPageHostAdapter::reportBackupPlan() {
    if (shell_)
        shell_->services.actions.reportBackupPlan();
}

bool BackupPageHostAdapter::backupPlanCollected() {
    return shell_ && shell_->services.actions.backupPlanCollected();
}

} // namespace core
