#pragma once
// The main window around the backup page, for tests: records what the job commands
// ask of it.

#include "job/BackupPageHost.h"

#include <QStringList>

namespace job {

class RecordingBackupPageHost final : public BackupPageHost {
public:
    bool isBackupPageShown() override { return backupPageShown; }
    void showBackupPage() override {
        backupPageShown = true;
        calls << QStringLiteral("showBackupPage");
    }
    int backupWizardStep() override { return wizardStep; }
    void setBackupWizardStep(int step) override {
        wizardStep = step;
        calls << QStringLiteral("step %1").arg(step);
    }
    void clearBackupActionGrids() override { calls << QStringLiteral("clearBackupActionGrids"); }
    void ClearDiscLogs() override { calls << QStringLiteral("ClearDiscLogs"); }
    void ShowActionSummary(int page) override {
        calls << QStringLiteral("ShowActionSummary %1").arg(page);
    }
    void ReportBackupPlan() override { calls << QStringLiteral("ReportBackupPlan"); }
    bool backupPlanCollected() override { return planCollected; }

    bool backupPageShown = true;
    bool planCollected = false;
    int wizardStep = 0;
    QStringList calls;
};

} // namespace job
