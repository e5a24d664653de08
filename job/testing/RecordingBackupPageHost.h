/*
 * A BackupPageHost for tests that answers its queries from public fields and logs each command
 * into calls as text, such as "step 3" or "showActionSummary 2", so a test can check which
 * requests came and in what order.
 */
#pragma once
// The main window around the backup page, for tests: records what the job commands
// ask of it.

#include "job/BackupPageHost.h"

#include <QStringList>

namespace job {

class RecordingBackupPageHost final : public BackupPageHost {
public:
    // Queries answer from the fields and are not logged.
    bool isBackupPageShown() override { return backupPageShown; }
    void showBackupPage() override {
        // Showing the page also makes later isBackupPageShown calls return true.
        backupPageShown = true;
        calls << QStringLiteral("showBackupPage");
    }
    int backupWizardStep() override { return wizardStep; }
    void setBackupWizardStep(int step) override {
        wizardStep = step;
        calls << QStringLiteral("step %1").arg(step);
    }
    void clearBackupActionGrids() override { calls << QStringLiteral("clearBackupActionGrids"); }
    void clearDiscLogs() override { calls << QStringLiteral("clearDiscLogs"); }
    void showActionSummary(int page) override {
        calls << QStringLiteral("showActionSummary %1").arg(page);
    }
    void reportBackupPlan() override { calls << QStringLiteral("reportBackupPlan"); }
    bool backupPlanCollected() override { return planCollected; }

    bool backupPageShown = true;
    bool planCollected = false;
    int wizardStep = 0;
    QStringList calls;
};

} // namespace job
