/*
 * Passes the main window's action commands to the backup and erase actions that it owns, and
 * builds the action summary's services from its own copy of the shared services.
 */
#include "drives/DriveActions.h"

#include "drives/ActionSummary.h"

namespace drives {

// Both actions also get this object as their action drivers, so they can reach its members, such
// as the page summary.
DriveActions::DriveActions(const ActionServices& services, const BackupServices& backup)
    : s_(services), backup_(services, backup, *this), erase_(services, *this) {}

void DriveActions::startBackup() {
    backup_.startBackup();
}

void DriveActions::startErase() {
    erase_.startErase();
}

void DriveActions::showActionSummary(core::ActionPage page) {
    // Only the fields the summary needs are copied out of the shared services; the page argument
    // picks which page's summary is shown.
    drives::showActionSummary({.context = s_.context,
                               .shell = s_.shell,
                               .recorders = s_.recorders,
                               .view = s_.view,
                               .grids = s_.grids,
                               .verifyReports = s_.verifyReports,
                               .eventLog = s_.eventLog,
                               .pump = s_.pump,
                               .job = s_.job,
                               .restore = s_.restore},
                              page);
}

void DriveActions::reportBackupPlan() {
    backup_.reportBackupPlan();
}

} // namespace drives
