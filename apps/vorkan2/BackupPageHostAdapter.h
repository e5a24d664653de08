#pragma once
// The main window around the backup page, as the job commands see it: the page switch,
// the backup wizard with its step rules, the page's lists, the verify reports and the
// action summary. The job module is made before the window's rules, so the rules are
// attached once they exist; until then no page shows.

#include "job/BackupPageHost.h"

namespace shell {
struct MainShell;
} // namespace shell

namespace core {
class ActionGrids;
class VerifyReports;
} // namespace core

namespace vorkan2 {

class BackupPageHostAdapter final : public job::BackupPageHost {
public:
    BackupPageHostAdapter(core::ActionGrids& grids, core::VerifyReports& verifyReports)
        : grids_(grids), verifyReports_(verifyReports) {}

    void attach(shell::MainShell& shell) { shell_ = &shell; }

    bool isBackupPageShown() override;
    void showBackupPage() override;
    int backupWizardStep() override;
    void setBackupWizardStep(int step) override;
    void clearBackupActionGrids() override;
    void clearDiscLogs() override;
    void showActionSummary(int page) override;
    void reportBackupPlan() override;
    bool backupPlanCollected() override;

private:
    core::ActionGrids& grids_;
    core::VerifyReports& verifyReports_;
    shell::MainShell* shell_ = nullptr;
};

} // namespace vorkan2
