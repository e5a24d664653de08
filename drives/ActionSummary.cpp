/*
 * Builds an action page's summary in a fixed array of twelve event lines, each slot holding one
 * kind of line, then logs the non-empty ones in slot order. showActionSummary fills the shared
 * slots, device mode and job name. backupLines or restoreLines fill the page's own slots and
 * report whether the page can start. Only a ready page goes further. The restore page then logs
 * its target through restoreTargetLines, and a page that gets past that ends with the line naming
 * its start button.
 */
#include "drives/ActionSummary.h"

#include "core/actionlists/ActionGrids.h"
#include "core/files/DriveInfo.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainPage.h"
#include "core/interfaces/MainView.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/system/EventPump.h"
#include "core/verify/VerifyReports.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/RestoreSummarySource.h"
#include "job/BackupJob.h"
#include "job/InstallerFile.h"

#include <array>

namespace drives {

namespace {

using core::EventLine;

QString yesNo(bool yes) {
    return yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

QString yesOrNothing(bool yes) {
    return yes ? QStringLiteral("YES") : QString();
}

// A value outside the three pages gives an empty text.
QString startWord(core::ActionPage page) {
    switch (page) {
    case core::ActionPage::Backup:
        return QStringLiteral("Backup");
    case core::ActionPage::Restore:
        return QStringLiteral("Restore");
    case core::ActionPage::Erase:
        return QStringLiteral("Erase");
    }
    return {};
}

using Lines = std::array<EventLine, 12>; // a line with an empty text is left out

// Lines 0 and 3 to 11 of the backup page; false when the job cannot be burnt.
bool backupLines(const ActionSummaryServices& s, Lines& lines) {
    const core::DeviceSettings& devices = s.context.devices();
    // A missing job counts as empty. The options then fall back to default-constructed JobOptions,
    // so the option lines are still written.
    const bool empty = s.job == nullptr || s.job->contents().isEmpty();
    lines[0] = empty ? EventLine::error(QStringLiteral("Backup data contents is empty."))
                     : EventLine::ready(QStringLiteral("Ready to burn backup to disc."));
    const job::JobOptions options = s.job ? s.job->options() : job::JobOptions();
    lines[3] = EventLine::option(QStringLiteral("Backup type:  ") +
                                 (options.backupType == job::BackupType::Full
                                      ? QStringLiteral("Full")
                                      : QStringLiteral("Differential")) +
                                 QStringLiteral(" backup"));
    lines[4] = EventLine::option(QStringLiteral("Backup disc type:  ") +
                                 job::discTypeName(options.discType));
    lines[6] = EventLine::option(QStringLiteral("Finalize disc:  ") + yesNo(options.finalizeDisc));
    lines[7] =
        EventLine::option(QStringLiteral("Erase rewritable disc:  ") + yesNo(options.autoErase));
    lines[8] = EventLine::option(QStringLiteral("Skip error file:  ") + yesNo(options.skipError));
    // Modes 0 and 1 show the eject line and modes 1 and 2 the error limit line. So mode 1 shows
    // both, and any other mode shows neither.
    if (devices.deviceMode == 0 || devices.deviceMode == 1) {
        lines[9] = EventLine::option(QStringLiteral("Eject disc on action done:  ") +
                                     yesNo(devices.ejectOfMode() == 1));
    }
    if (devices.deviceMode == 1 || devices.deviceMode == 2) {
        lines[10] = EventLine::option(QStringLiteral("Stop action on disc error counted:  ") +
                                      QString::number(devices.errorMaxOfMode()));
    }
    const QString installer = job::installerFilePath(s.context);
    // When the installer is asked for but its file is not found, the missing-installer line takes
    // slot 11. This does not make the page unready.
    if (options.burnMendloft && !job::installerFileFound(installer))
        lines[11] = job::missingInstallerLine(installer); // the backup goes on without it
    else
        lines[11] = EventLine::option(QStringLiteral("Burn Mendloft Installer:  ") +
                                      yesNo(options.burnMendloft));
    return !empty;
}

// Lines 0 and 6 to 9 of the restore page; false when nothing is selected.
bool restoreLines(const ActionSummaryServices& s, Lines& lines) {
    const RestoreSummarySource* restore = s.restore;
    const bool selected = restore && restore->checkedRowCount() > 0;
    lines[0] = selected ? EventLine::ready(QStringLiteral("Ready to restore from disc."))
                        : EventLine::error(QStringLiteral("No file selected to be restored."));
    if (restore) {
        lines[6] =
            EventLine::option(QStringLiteral("Restore mode:  ") + restore->replaceModeCaption());
        lines[7] = EventLine::option(QStringLiteral("Skip system file:  ") +
                                     yesOrNothing(restore->skipSystem()));
        lines[8] = EventLine::option(QStringLiteral("Skip opened file:  ") +
                                     yesOrNothing(restore->skipOpen()));
        lines[9] = EventLine::option(QStringLiteral("Only restore file:  ") +
                                     yesOrNothing(restore->onlyRestoreFile()));
    }
    return selected;
}

// The restore target's lines; false when no target is chosen.
bool restoreTargetLines(const ActionSummaryServices& s) {
    // This is only called on a ready restore page, and readiness needs restoreLines to have found
    // a non-null source, so restore is not null here.
    RestoreSummarySource* restore = s.restore;
    // These lines go straight to the log, after the summary's lines, rather than through the
    // array.
    if (restore->selectedFileCount() > 0)
        s.eventLog.logEvent(EventLine::information(restore->showRestoreSelectionSummary()));
    const QString target = restore->restoreTarget();
    if (target.isEmpty()) {
        s.eventLog.logEvent(EventLine::information(QStringLiteral("Restore to:  <Not defined>")));
        return false;
    }
    s.eventLog.logEvent(EventLine::information(QStringLiteral("Restore to:  \"") + target + u'"'));
    // The mount point of the target's file system stands for its drive letter.
    const QString freeSpace = core::freeSpaceInDriveText(target);
    if (!freeSpace.isEmpty())
        s.eventLog.logEvent(EventLine::information(freeSpace + u'.'));
    return true;
}

} // namespace

void showActionSummary(const ActionSummaryServices& s, core::ActionPage page) {
    // Returns before touching the shell state or the lists when another page is shown.
    if (s.view.currentPage() != core::pageOf(page))
        return;
    s.shell.eventPage = page;
    s.shell.restoreErrorsShown = false;
    s.grids.emptyPage(page); // the error list too
    // Runs pending events so the emptied lists are handled before any summary line is logged.
    s.pump.processEvents();

    Lines lines;
    bool ready = true;
    if (s.recorders.inUse.isEmpty()) {
        lines[1] = EventLine::error(QStringLiteral("Device mode: <Nil>"));
        ready = false;
    } else if (s.context.program() == core::Program::Main) { // the kit names no configured device
        lines[1] = EventLine(QStringLiteral("Device mode:  ") +
                             deviceCaptionOf(s.context.devices().deviceMode, s.recorders.inUse));
    }
    const QString jobName = s.job ? s.job->options().jobName : QString();
    if (!jobName.isEmpty())
        lines[2] = EventLine(QStringLiteral("Job name:  ") + jobName);

    switch (page) {
    case core::ActionPage::Backup:
        s.verifyReports.resetCaption();
        s.view.fitBackupOutputPanel();
        // The builder is called before ready is tested, so its lines are filled even when the
        // device check already failed; "ready && backupLines(...)" would skip them.
        ready = backupLines(s, lines) && ready;
        break;
    case core::ActionPage::Restore:
        s.view.fitRestoreOutputPanel();
        ready = restoreLines(s, lines) && ready;
        break;
    case core::ActionPage::Erase:
        lines[0] = EventLine::ready(QStringLiteral("Ready to erase rewritable disc."));
        // The erase page shows no job name and has no condition of its own, so only the device
        // check can keep it from starting.
        lines[2] = {};
        lines[3] = EventLine(QStringLiteral("Erase mode:  ") +
                             (s.view.quickEraseSelected()
                                  ? QStringLiteral("Quick - Up to 3 minutes each disc.")
                                  : QStringLiteral("Full - Up to 40 minutes each disc.")));
        break;
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].text.isEmpty())
            s.eventLog.logEvent(lines[i], i > 0);
    }
    if (!ready)
        return;
    // An empty restore target stops the summary before the start line.
    if (page == core::ActionPage::Restore && !restoreTargetLines(s))
        return;
    s.eventLog.logEvent(QStringLiteral("Press [") + startWord(page) +
                        QStringLiteral("] button to start action."));
}

} // namespace drives
