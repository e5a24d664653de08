#pragma once
// The backup page's job for the main window's rules, over the job module: the job
// commands, the page's buttons its context menu presses, and the start page's clean-up.

#include "core/interfaces/JobPage.h"

namespace job {
struct JobModule;
}

namespace vorkan2 {

class JobPageAdapter final : public core::JobPage {
public:
    explicit JobPageAdapter(job::JobModule& module) : module_(module) {}

    void openBackupTask(bool force) override;
    bool confirmSaveJobChanges() override;
    void newJobCommand() override;
    void openJobFile(const QString& path) override;
    void saveJobCommand() override;
    void saveJobButton() override;
    void clearContentsAndPlan() override;
    // The backup index files of the last planner run, in the work folder.
    void deleteTempIndexFiles() override;
    core::DisabledBackupItems disabledMenuItems() const override;
    void menuCommand(core::BackupMenuItem item) override;
    QString selectedItemFolder() const override;
    bool saveJobEnabled() const override;

private:
    job::JobModule& module_;
};

} // namespace vorkan2
