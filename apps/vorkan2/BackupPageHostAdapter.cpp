/*
 * Passes the backup page's calls on to the main shell's view, pages and action services once
 * attach has set shell_. Before that, queries answer false or the edit step, and commands do
 * nothing. The action grids and verify reports are held from construction, so clearing them works
 * at any time.
 */
#include "apps/vorkan2/BackupPageHostAdapter.h"

#include "core/actionlists/ActionGrids.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/MainView.h"
#include "core/verify/VerifyReports.h"
#include "shell/MainShell.h"

namespace vorkan2 {

bool BackupPageHostAdapter::isBackupPageShown() {
    return shell_ && shell_->services.view.currentPage() == core::MainPage::Backup;
}

void BackupPageHostAdapter::showBackupPage() {
    if (shell_)
        shell_->services.view.showPage(core::MainPage::Backup);
}

// Without a shell, the wizard reports the edit step.
int BackupPageHostAdapter::backupWizardStep() {
    return shell_ ? shell_->services.view.wizardStep(core::Wizard::Backup) : core::kEditStep;
}

void BackupPageHostAdapter::setBackupWizardStep(int step) {
    if (shell_)
        shell_->pages.setWizardStep(core::Wizard::Backup, step);
}

void BackupPageHostAdapter::clearBackupActionGrids() {
    grids_.emptyPage(core::ActionPage::Backup);
}

void BackupPageHostAdapter::clearDiscLogs() {
    verifyReports_.clearDiscLogs();
}

// Only 0 to 2 are cast to an ActionPage; any other number, such as 3 or -1, is dropped.
void BackupPageHostAdapter::showActionSummary(int page) {
    if (shell_ && page >= 0 && page <= 2)
        shell_->services.actions.showActionSummary(static_cast<core::ActionPage>(page));
}

void BackupPageHostAdapter::reportBackupPlan() {
    if (shell_)
        shell_->services.actions.reportBackupPlan();
}

bool BackupPageHostAdapter::backupPlanCollected() {
    return shell_ && shell_->services.actions.backupPlanCollected();
}

} // namespace vorkan2
