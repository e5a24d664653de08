#pragma once
// What the job commands need of the main window around the backup page: which page
// shows, the backup wizard's step, the action grids of the page, the verify reports,
// and the ready summary. The main window implements it.

namespace job {

class BackupPageHost {
public:
    virtual ~BackupPageHost() = default;

    // The backup page is the page the main window shows.
    virtual bool isBackupPageShown() = 0;
    virtual void showBackupPage() = 0;

    // The backup wizard: 0 edit the job, 1 options (hidden), 2 burn. A step change
    // runs the wizard's own rules (refused while an action is busy).
    virtual int backupWizardStep() = 0;
    virtual void setBackupWizardStep(int step) = 0;

    // Empties the backup page's event, output and error lists to their caption rows.
    virtual void clearBackupActionGrids() = 0;
    // Deletes the per-disc verify reports.
    virtual void clearDiscLogs() = 0;

    // The ready summary of an action page (0 backup) and the report of a collected plan.
    virtual void showActionSummary(int page) = 0;
    virtual void reportBackupPlan() = 0;
    // A backup's plan is collected on this visit of the burn step.
    virtual bool backupPlanCollected() = 0;
};

} // namespace job
