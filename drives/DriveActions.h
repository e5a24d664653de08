#pragma once
// The action drivers of the main window as the drives subsystem brings them: the backup, the
// erase and the ready summaries of the action pages. Each action makes its own run.

#include "core/interfaces/ActionDrivers.h"
#include "drives/ActionServices.h"
#include "drives/BackupAction.h"
#include "drives/BackupServices.h"
#include "drives/EraseAction.h"

namespace drives {

class DriveActions final : public core::ActionDrivers {
public:
    DriveActions(const ActionServices& services, const BackupServices& backup);

    void startBackup() override;
    void startErase() override;
    void showActionSummary(core::ActionPage page) override;
    void reportBackupPlan() override;
    bool backupPlanCollected() const override { return backup_.planCollected(); }
    void forgetBackupCollection() override { backup_.forgetCollection(); }

    const BackupAction& backup() const { return backup_; }

private:
    ActionServices s_;
    BackupAction backup_;
    EraseAction erase_;
};

} // namespace drives
