#include "drives/DriveActions.h"

#include "drives/ActionSummary.h"

namespace drives {

DriveActions::DriveActions(const ActionServices& services, const BackupServices& backup)
    : s_(services), backup_(services, backup, *this), erase_(services, *this) {}

void DriveActions::StartBackup() {
    backup_.StartBackup();
}

void DriveActions::StartErase() {
    erase_.StartErase();
}

void DriveActions::ShowActionSummary(core::ActionPage page) {
    drives::ShowActionSummary({s_.context, s_.shell, s_.recorders, s_.view, s_.grids,
                               s_.verifyReports, s_.eventLog, s_.pump, s_.job, s_.restore},
                              page);
}

void DriveActions::ReportBackupPlan() {
    backup_.ReportBackupPlan();
}

} // namespace drives
