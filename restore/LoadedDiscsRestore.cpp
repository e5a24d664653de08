/*
 * Restores the next needed backup disc from whichever drive holds it, as the drives::DiscStep that
 * a drives::DiscPass drives. prepareDrive sets n_ and label_, which takes, purpose, begin and
 * process then read. takes accepts a drive only when its volume label matches label_. process
 * counts the disc's ticked files, asks the user when some are missing, and hands the rest to
 * files_ (a FileRestore). Its counts then build the disc's note and, through endsAfterNote, stop
 * the pass when the hard disk is full.
 */
#include "restore/LoadedDiscsRestore.h"

#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscAccess.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/records/DiscRecord.h"
#include "core/records/DiscRecords.h"
#include "core/system/Clock.h"
#include "core/system/CompletionSound.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/DateTexts.h"
#include "core/texts/FileCountText.h"
#include "drives/DiscChecks.h"
#include "drives/DriveSpeed.h"
#include "drives/Engine.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreProgress.h"
#include "restore/RestoreRunState.h"
#include "restore/RestoreTree.h"

namespace restore {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Restore;

// " 2 files restored." and the like; "" for none.
QString countText(int count, const QString& what) {
    // A zero or negative count adds nothing, so the note names only the counts that happened.
    if (count <= 0)
        return {};
    return u' ' + core::fileCountText(count) + u' ' + what;
}

} // namespace

LoadedDiscsRestore::LoadedDiscsRestore(const LoadedDiscsServices& services,
                                       const FileRestoreSettings& settings, const QString& jobName)
    : s_(services), settings_(settings), jobName_(jobName),
      files_({.shell = services.shell,
              .pump = services.pump,
              .view = services.view,
              .errors = services.grids.restoreErrors(),
              .tree = services.tree,
              .run = services.run,
              .actionRun = services.actionRun,
              .files = services.files,
              .replacePrompt = services.replacePrompt,
              .progress = services.progress},
             settings) {
    const core::DeviceSettings& devices = s_.context.devices();
    // Any nonzero eject setting ejects each disc; errorMax_ stays 0, meaning no maximum, unless
    // the condition below sets it.
    eject_ = devices.ejectOfMode() != 0;
    // The restore kit's autoloader mode has no maximum (and gives no drive).
    if (devices.deviceMode != 2 || s_.context.program() == core::Program::Main)
        errorMax_ = devices.errorMaxOfMode();
}

// Clears the stop request and sets the step end to succeeded before the pass, so a stop or failure
// seen later comes from this run only; the engine's file-system and OPC settings are reset the
// same way.
void LoadedDiscsRestore::restoreLoadedDiscs() {
    drives::Engine& engine = s_.engine;
    s_.actionRun.clearStop();
    s_.actionRun.setStepEnd(core::StepEnd::Succeeded);
    engine.clearAll();
    engine.setJolietFs(-1);
    engine.setUdfBridge(0);
    engine.setPerformOpc(-1);
    s_.eventLog.logEvent(QStringLiteral("Checking backup disc..."));
    // The restore kit keeps no disc records.
    drives::DiscPass({.shell = s_.shell,
                      .engine = engine,
                      .eventLog = s_.eventLog,
                      .pump = s_.pump,
                      .grids = s_.grids,
                      .discRecords = s_.discRecords,
                      .clock = s_.clock},
                     {kPage, errorMax_, eject_, s_.context.program() == core::Program::Main}, *this,
                     s_.actionRun)
        .run(s_.recorders.inUse);
}

void LoadedDiscsRestore::passesEnded(int taken) {
    // The missing-disc error is logged only when the pass ended on its own with discs still needed
    // and no drive taken; a stop, a failed step or a finished run logs nothing.
    if (!s_.actionRun.stopRequested() && !s_.actionRun.stepFailed() && !s_.run.allDone() &&
        taken == 0)
        s_.eventLog.logEvent(core::EventLine::error(QStringLiteral("Backup disc #") +
                                                    QString::number(s_.run.nextDisc()) +
                                                    QStringLiteral("  is not loaded.")));
}

void LoadedDiscsRestore::prepareDrive() {
    // Taken afresh before each drive: a second disc with the label of a disc done in this
    // pass is not restored again, and no needed disc is passed over.
    n_ = s_.run.nextDisc();
    label_ = backupDiscLabel(n_);
    s_.progress.clearBar();
    s_.pump.processEvents();
}

bool LoadedDiscsRestore::takes(const core::Recorder& recorder) {
    core::DiscAccess& discs = s_.files.discs();
    // A drive whose root cannot be read is passed over before its label is asked for.
    if (!discs.entry(recorder.letter, QStringLiteral("\\")))
        return false;
    const std::optional<core::VolumeInfo> volume = discs.volumeInfo(recorder.letter);
    // The labels are compared in upper case, so the match ignores case; a drive that gives no
    // volume info never matches.
    return volume && volume->label.toUpper() == label_.toUpper();
}

QString LoadedDiscsRestore::purpose() const {
    return QStringLiteral(" to restore from backup disc #") + QString::number(n_);
}

core::DiscRecord LoadedDiscsRestore::begin(const core::Recorder& /*recorder*/) {
    core::DiscRecord record;
    record.action = core::kActionRestore;
    record.backupJob = jobName_;
    record.labelId = label_;
    return record;
}

void LoadedDiscsRestore::rowWritten(int /*row*/, const core::DiscRecord& record) {
    s_.progress.setCaption(record.note);
}

bool LoadedDiscsRestore::endsAfterNote(bool /*stopped*/) {
    if (!files_.counts().diskFull)
        return false;
    s_.eventLog.logEvent(
        core::EventLine::error(QStringLiteral("Action stop: Insufficient HDD space.")));
    return true;
}

bool LoadedDiscsRestore::complete() const {
    return s_.run.allDone();
}

void LoadedDiscsRestore::countFiles(QChar letter, int n, int& wanted, int& found) {
    const RestoreTree& tree = s_.tree;
    core::DiscAccess& discs = s_.files.discs();
    // Tree rows are numbered from 1; only file and piece rows that are ticked (with
    // settings_.onlyFiles) and belong to disc n are counted.
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (row.disc != n || !isRowTicked(row, settings_.onlyFiles) ||
            (row.kind != kKindFile && row.kind != kKindPiece))
            continue;
        ++wanted;
        const core::DiscPlace file = discFile(letter, row.pathOnDisc());
        const std::optional<core::DiscEntry> entry = discs.entry(file.letter, file.pathOnDisc);
        if (!entry)
            continue;
        ++found;
        // Each found entry adds to the progress base: a whole file its size from the index, a
        // piece its size on the disc, or -1 when the disc entry is a folder.
        s_.progress.expectBytes(row.kind == kKindFile ? row.size
                                : entry->isFolder     ? -1
                                                      : entry->size);
    }
}

bool LoadedDiscsRestore::askToContinue(int wanted, int found) {
    core::playCompletionSound(s_.context, s_.sound);
    const QString text = QString::number(wanted - found) + QStringLiteral(" of ") +
                         core::fileCountText(wanted) + QStringLiteral(" not found in this disc, ") +
                         QStringLiteral(" do you want to continue the restore action?");
    return s_.prompt.ask({text, QStringLiteral("Backup disc #") + QString::number(n_),
                          core::MessageButtons::YesNo, core::MessageIcon::Question}) ==
           core::MessageAnswer::Yes;
}

drives::DiscOutcome LoadedDiscsRestore::process(const core::Recorder& recorder,
                                                core::DiscRecord record) {
    drives::Engine& engine = s_.engine;
    const QChar letter = recorder.letter;
    drives::DiscOutcome outcome;
    // Only the low byte of discIs() is the media code; 0 means the disc type is unknown, and
    // nothing is restored from it.
    const int mediaCode = engine.discIs() & 0xFF;
    files_.beginDisc(letter, n_, label_);
    if (mediaCode == 0) {
        record.discType = QStringLiteral("Unknown");
        record.note = QStringLiteral("Error: Unknown disc type.");
        outcome.failed = true;
    } else {
        engine.lockMedium();
        record.discType =
            drives::discTypeName(mediaCode) + drives::discCapacityLabel(engine, mediaCode, true);
        s_.eventLog.logEvent(QStringLiteral("Disc type:  ") + record.discType);
        RestoreProgress& progress = s_.progress;
        // The progress counters start from zero for each disc, so countFiles fills totalBytes with
        // this disc's files alone.
        progress.totalBytes = progress.bytesFinished = progress.bytesStarted = 0;
        int wanted = 0;
        int found = 0;
        countFiles(letter, n_, wanted, found);
        // The user is asked only when some files are missing and some are there; with none there
        // the disc fails below without a prompt.
        if (wanted - found > 0 && found > 0 && !askToContinue(wanted, found)) {
            s_.actionRun.requestStop();
            s_.view.setStopEnabled(kPage, false);
            engine.unlockMedium();
            // Declining stops the run, greys the stop button and unlocks the disc; the outcome
            // carries no record, so no note is written for this disc.
            outcome.recorded = false;
            return outcome;
        }
        if (found == 0) {
            record.note = QStringLiteral("Error: Nothing to be restored in the disc.");
            outcome.failed = true;
        } else {
            outcome.failed = restoreFiles(mediaCode, found, record);
        }
        engine.unlockMedium();
    }
    outcome.record = std::move(record);
    return outcome;
}

bool LoadedDiscsRestore::restoreFiles(int mediaCode, int found, core::DiscRecord& record) {
    const QString speed =
        drives::applyDriveSpeed(s_.engine, s_.pump, mediaCode, s_.context.devices().readDvdSpeed,
                                s_.context.devices().readCdSpeed, false);
    if (!speed.isEmpty())
        s_.eventLog.logEvent(speed);
    s_.eventLog.logEvent(
        QStringLiteral("Start restoring file") + (found > 1 ? QStringLiteral("s") : QString()) +
        QStringLiteral(" from backup disc #") + QString::number(n_) + QStringLiteral("..."));
    // Pieces pending from an earlier disc go first; this disc's rows follow only when none are
    // still pending and nothing stopped or failed.
    files_.restorePendingPieces();
    if (!s_.run.pending.pending() && !s_.actionRun.stopRequested() && !s_.actionRun.stepFailed())
        files_.restoreDiscRows();
    const DiscCounts& counts = files_.counts();
    bool failed = false;
    if (s_.actionRun.stopRequested()) {
        record.note = QStringLiteral("Action stop by user.");
    } else if (s_.progress.bytesFinished > 0 || counts.restored > 0 || counts.skipped > 0 ||
               counts.folders > 0) {
        if (s_.actionRun.stepFailed()) {
            failed = true;
            record.note = counts.diskFull ? QStringLiteral("Failed: Insufficient HDD space.")
                                          : QStringLiteral("Failed.");
        } else {
            if (counts.errors == 0)
                record.note = QStringLiteral("Success.");
            // discsDone counts only discs that ended without a failed step, whether or not they
            // had errors.
            ++s_.run.discsDone;
        }
    } else {
        failed = true;
        record.note = QStringLiteral("No file restored.");
    }
    // Counts are appended only when the disc neither stopped nor failed. With 3 restored and no
    // errors the note reads "Success." followed by the count text; with 1 error there is no
    // "Success.", and trimmed drops the leading space of the first count.
    if (!s_.actionRun.stopRequested() && !failed) {
        record.note += countText(counts.restored, QStringLiteral("restored.")) +
                       countText(counts.skipped, QStringLiteral("skipped.")) +
                       countText(counts.errors, QStringLiteral("error."));
        record.note = record.note.trimmed();
    }
    return failed;
}

} // namespace restore
