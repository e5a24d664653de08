/*
 * Checks that an action's recorders can write the needed disc type. If they cannot, it opens the
 * device settings once and shows the page's summary again when the set of drives in use has
 * changed. It then checks a second time. It sets modalDialogOpen to clear before the first check
 * and to set before the second, so only the first check can show its own message. The flag is
 * clear again on every return.
 */
#include "drives/DriveReady.h"

#include "drives/ActionServices.h"

#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/DriveServices.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/system/MessagePrompt.h"
#include "job/BackupJob.h"

namespace drives {

bool ensureDriveReady(const DriveReadyServices& s, core::ActionPage page) {
    // The disc type is taken only on the backup page when a job exists; every other case checks
    // with 0.
    const int discType =
        page == core::ActionPage::Backup && s.job ? static_cast<int>(s.job->options().discType) : 0;
    // Plain assignments inside the span the start button holds: the first check may show
    // its message, the second one stays quiet.
    s.gate.modalDialogOpen = false;
    if (s.drives.checkDrivesForDiscType(discType))
        return true;

    // This copy is compared after the dialog, so the summary is redrawn only when the user
    // actually changed drives.
    const core::RecorderSet before = s.recorders.inUse;
    s.openDeviceSettingsDialog();
    if (!s.recorders.inUse.sameDrives(before))
        s.actions.showActionSummary(page);
    s.gate.modalDialogOpen = true;
    // With no recorder left, the message is shown while the flag is still set, and the flag is
    // cleared before returning.
    if (s.recorders.inUse.isEmpty()) {
        s.prompt.ask({QStringLiteral("Drive not ready, unable to run the action."),
                      core::kTitleDeviceError, core::MessageButtons::Ok,
                      core::MessageIcon::Critical});
        s.gate.modalDialogOpen = false;
        return false;
    }
    const bool ready = s.drives.checkDrivesForDiscType(discType);
    s.gate.modalDialogOpen = false;
    return ready;
}

DriveReadyServices driveReadyServices(const ActionServices& services, core::ActionDrivers& actions,
                                      const job::BackupJob* job) {
    return {.gate = services.gate,
            .recorders = services.recorders,
            .drives = services.drives,
            .prompt = services.prompt,
            .actions = actions,
            .openDeviceSettingsDialog = services.openDeviceSettingsDialog,
            .job = job};
}

} // namespace drives
