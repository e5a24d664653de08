#include "drives/DriveActions.h"

#include "drives/ActionSummary.h"

namespace drives {

DriveActions::DriveActions(const ActionServices& services, const BackupServices& backup)
    : s_(services), backup_(services, backup, *this), erase_(services, *this) {}

void DriveActions::startBackup() {
    backup_.startBackup();
}

void DriveActions::startErase() {
    erase_.startErase();
}

void DriveActions::showActionSummary(core::ActionPage page) {
    drives::showActionSummary({s_.context, s_.shell, s_.recorders, s_.view, s_.grids,
                               s_.verifyReports, s_.eventLog, s_.pump, s_.job, s_.restore},
                              page);
}

void DriveActions::reportBackupPlan() {
    backup_.reportBackupPlan();
}

} // namespace drives
