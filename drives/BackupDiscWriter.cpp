#include "drives/BackupDiscWriter.h"

#include "core/ActionGrids.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateTexts.h"
#include "core/DiscRecord.h"
#include "core/DiscRecords.h"
#include "core/DriveInfo.h"
#include "core/EventLog.h"
#include "core/EventPump.h"
#include "core/FileHelpers.h"
#include "core/SizeText.h"
#include "core/VerifyReports.h"
#include "core/shell/MainView.h"
#include "drives/BurnProgress.h"
#include "drives/DiscChecks.h"
#include "drives/DiscWalks.h"
#include "drives/DriveErrorText.h"
#include "drives/DriveSpeed.h"
#include "drives/Engine.h"
#include "drives/EngineCodes.h"
#include "drives/EngineOperation.h"
#include "drives/FileErrorLog.h"
#include "job/BackupJob.h"
#include "job/DiscLabel.h"
#include "job/JobModule.h"
#include "job/plan/DiscPlan.h"

namespace drives {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Backup;
constexpr std::int64_t kBlockBytes = 2048;
// Write-once DVDs take no appended session beyond 2 GiB.
constexpr std::int64_t kAppendLimit = 2'147'483'648;
constexpr int kSessionLimit = 100;

const QString kStopped = QStringLiteral("Action stop by user.");

} // namespace

// The disc in one drive's turn.
struct BackupDiscWriter::Disc {
    int n = 0;
    QChar letter;
    core::DiscRecord record;
    int type = 0;
    std::int64_t planned = 0;
    bool failed = false;
    bool succeeded = false;
    bool erasable = false;
    bool needsFormat = false;
    bool plusFamily = false;
    bool imported = false;
    int fileRows = 0;
    // The sources the engine could not read, from its log; nothing when the log could not
    // be read, and then the callbacks' count of them.
    std::optional<std::set<std::string>> unreadable = std::set<std::string>{};
    int unreadableCount = 0;
    std::int64_t remaining = 0;
    // The engine's file-error log of the burn and where this burn's lines begin.
    QString errorLog;
    qint64 errorLogStart = 0;

    QString drive() const { return letter + QStringLiteral(":"); }
};

const job::DiscPlan& BackupDiscWriter::plan() const {
    return b_.job.plan;
}

void BackupDiscWriter::fail(Disc& disc, const QString& note) {
    disc.record.note = note;
    disc.failed = true;
}

void BackupDiscWriter::BurnLoadedDiscs() {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    const job::JobOptions& options = b_.job.job.options();
    finalize_ = options.finalizeDisc;
    autoErase_ = options.autoErase;
    skipUnreadable_ = options.skipError;
    // Single-drive mode has no maximum: the count is never 0 once raised.
    errorMax_ = state.context.devices().errorMaxOfMode();
    const QString letters = state.DeviceLetters;
    const int discCount = plan().DiscNR;

    bool endAll = false;
    int drivesUsed = 0;
    do {
        drivesUsed = 0;
        for (qsizetype i = 0; i + 1 < letters.size() && !endAll; i += 2) {
            const QChar letter = letters[i];
            // Every disc is ISO 9660 with Joliet names, with buffer-underrun protection and
            // laser calibration, whatever the job's file system option.
            engine.clearAll();
            engine.setJolietFs(-1);
            engine.setUdfBridge(0);
            engine.setBurnProof(-1);
            engine.setPerformOpc(-1);
            engine.setReplaceFile(0);
            engine.setTestWrite(0);
            s_.view.setProgressBar(kPage, 0);
            s_.view.setProgressCaption(kPage, QString());
            if (engine.selectDeviceByLetter(letter.unicode()) == 0)
                continue;
            if (state.StopRequested) {
                endAll = true;
                break;
            }
            if (engine.testUnitReady() == 0) {
                state.shell.driveInUse = false;
                endAll = state.StopRequested;
                continue;
            }
            ++drivesUsed;
            endAll = burnDisc(letter) == Next::EndPasses;
        }
        state.shell.driveInUse = false;
    } while (!endAll && !state.StopRequested && state.ActionAborted == 0 && drivesUsed > 0 &&
             state.BurnFromDisc <= discCount && !run_.written.complete(discCount));
    state.shell.driveInUse = false;
    engine.clearAll();
    s_.pump.processEvents();
}

BackupDiscWriter::Next BackupDiscWriter::burnDisc(QChar letter) {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    const job::DiscPlan& p = plan();
    Disc disc;
    disc.n = state.BurnFromDisc;
    disc.letter = letter;
    s_.eventLog.doEventMessage(QStringLiteral("Select drive (") + disc.drive() +
                               QStringLiteral(") to burn backup disc #") + QString::number(disc.n));
    state.shell.driveInUse = true;
    s_.eventLog.doEventMessage(QStringLiteral("Checking disc in drive (") + disc.drive() +
                               QStringLiteral(")..."));
    const QString jobName = b_.job.job.options().jobName;
    disc.record.drive = disc.drive();
    disc.record.action = core::kActionBackup;
    disc.record.backupJob = jobName;
    disc.record.labelId = job::DiscLabel(disc.n, p.IndexOnDisc || p.nSplitted > 0, jobName);
    if (state.StopRequested) {
        state.shell.driveInUse = false;
        return Next::EndPasses; // no row for this drive
    }

    writeDisc(disc);

    // The end of every disc that was looked at.
    if (disc.succeeded && p.DiscNR == 1)
        disc.remaining = std::int64_t{engine.getFreeBlocksOnDisc()} * kBlockBytes;
    WaitForEngineIdle(engine, s_.pump);
    engine.clearAll();
    s_.pump.processEvents();
    // The log is read once the engine has ended, before it goes.
    takeFileErrors(disc);
    if (disc.succeeded && !state.StopRequested)
        verify(disc);
    else
        s_.verifyReports.clearReport(); // a disc not verified saves an empty report
    state.FileErrorCount = 0;
    recordDisc(disc);
    // Every disc leaves the drive, whatever the eject options and however it ended.
    engine.unlockMedium();
    engine.ejectMedium();
    if (!state.StopRequested) {
        s_.eventLog.doEventMessage((disc.failed ? QStringLiteral("*") : QString()) +
                                   disc.record.note);
        if (disc.remaining > 0 && disc.succeeded && p.DiscNR == 1)
            s_.eventLog.doEventMessage(QStringLiteral("Disc free space remaining:  ") +
                                       core::FormatByteSize(0, true, disc.remaining));
    }

    state.ActionAborted = 0;
    if (disc.failed && !state.StopRequested) {
        ++run_.DiscErrorCount;
        if (run_.DiscErrorCount == errorMax_) {
            s_.eventLog.doEventMessage(QStringLiteral("*Action stop: Disc burning error counted ") +
                                       QString::number(run_.DiscErrorCount) + u'.');
            state.ActionAborted = -1;
            state.shell.driveInUse = false;
            return Next::EndPasses;
        }
    }
    if (state.BurnFromDisc > p.DiscNR || run_.written.complete(p.DiscNR)) {
        state.shell.driveInUse = false;
        return Next::EndPasses;
    }
    state.shell.driveInUse = false;
    return state.StopRequested ? Next::EndPasses : Next::NextDrive;
}

void BackupDiscWriter::writeDisc(Disc& disc) {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    disc.type = engine.discIs() & 0xFF;
    if (disc.type == media::kNone) {
        disc.record.discType = QStringLiteral("Unknown");
        fail(disc, QStringLiteral("Error: Unknown disc type."));
        return;
    }
    if (!IsDiscWritable(engine, disc.type)) {
        disc.record.discType = DiscTypeName(disc.type);
        fail(disc, QStringLiteral("Error: Disc is not writable."));
        engine.unlockMedium();
        return;
    }
    engine.lockMedium();
    disc.record.discType = DiscTypeName(disc.type) + DiscCapacityLabel(engine, disc.type, true);
    s_.eventLog.doEventMessage(QStringLiteral("Disc type:  ") + disc.record.discType);

    disc.planned = plan().discSize(disc.n);
    if (disc.planned > std::int64_t{engine.getTotalBlocksOnDisc()} * kBlockBytes) {
        fail(disc, QStringLiteral("Error: Wrong disc type."));
        engine.unlockMedium();
        return;
    }
    const bool blank = IsDiscBlank(engine, disc.type);
    disc.erasable = autoErase_ && !blank && engine.erasable() != 0;
    disc.plusFamily = disc.type == media::kDvdPlusRw || disc.type == media::kDvdPlusR ||
                      disc.type == media::kDvdPlusRDl;
    disc.needsFormat = disc.type == media::kDvdPlusRw && engine.sessionsOnDisc() == 0;
    // Only a backup of one disc with the Joliet option may go onto a disc that holds data.
    const bool appendable =
        plan().DiscNR == 1 && b_.job.job.options().fileSystem == job::FileSystemChoice::Joliet;
    if (!appendable && !blank && !disc.needsFormat && !disc.erasable) {
        fail(disc, QStringLiteral("Error: Disc is not empty."));
        engine.unlockMedium();
        return;
    }

    state.OperationDone = false;
    state.ActionAborted = 0;
    if (!blank || disc.erasable || disc.needsFormat) {
        prepareDisc(disc);
        if (disc.failed)
            return;
    }
    s_.pump.processEvents();
    if (state.StopRequested) {
        disc.record.note = kStopped;
        engine.unlockMedium();
        return;
    }
    if (state.ActionAborted != 0) {
        if (disc.imported)
            fail(disc, QStringLiteral("Error: Subsequent session exceed 2GB."));
        else if (disc.erasable || disc.needsFormat)
            fail(disc, QStringLiteral("Error: Disc erasing failed."));
        else
            fail(disc, QStringLiteral("Error: Disc file system incompatible."));
        engine.unlockMedium();
        return;
    }
    if (engine.sessionsOnDisc() >= kSessionLimit) {
        fail(disc, QStringLiteral("Error: Disc has exceeded 99 sessions limitation."));
        engine.unlockMedium();
        return;
    }
    // A plan of one disc compares the image with the free space instead, below.
    const std::int64_t free = std::int64_t{engine.getFreeBlocksOnDisc()} * kBlockBytes;
    if (plan().DiscNR > 1 && disc.planned > free) {
        fail(disc, QStringLiteral("Error: Disc free space not enough."));
        engine.unlockMedium();
        return;
    }

    s_.eventLog.doEventMessage(QStringLiteral("Burning backup disc #") + QString::number(disc.n) +
                               QStringLiteral("..."));
    BurnProgress progress({state, engine, s_.view, s_.eventLog, s_.pump, s_.clock});
    // A DVD-RAM or DVD+RW is never closed: the engine keeps its earlier setting.
    if (disc.type == media::kDvdRam || disc.type == media::kDvdPlusRw) {
        progress.FinalizeThisDisc = false;
    } else {
        progress.FinalizeThisDisc = finalize_;
        engine.setFinalizeDisc(finalize_ ? -1 : 0);
    }
    state.FileErrorCount = 0;
    engine.setSkipFileOnError(skipUnreadable_ ? -1 : 0);
    engine.setFileErrorSkip(skipUnreadable_ ? -1 : 0);

    const QString collecting = QStringLiteral("Collecting disc track information...");
    s_.view.setProgressCaption(kPage, collecting);
    s_.eventLog.doEventMessage(collecting);
    core::ArchiveState* archive = b_.archive ? b_.archive() : nullptr;
    disc.fileRows = LayoutDiscRows(
        {state, engine, s_.view, s_.eventLog, s_.pump, s_.verifyReports, archive}, plan(), disc.n);

    s_.view.setProgressBar(kPage, 0);
    s_.view.setProgressCaption(kPage, QStringLiteral("Creating disc track image..."));
    const std::int32_t prepared = engine.prepare();
    s_.pump.processEvents();
    std::int32_t imageBlocks = 0;
    if (prepared <= 0)
        fail(disc, QStringLiteral("Error: Disc track preparation failed."));
    else if ((imageBlocks = engine.getImageSize()) <= 0)
        fail(disc, QStringLiteral("Error: Disc image creation failed."));
    else if (imageBlocks >= engine.getFreeBlocksOnDisc())
        fail(disc, QStringLiteral("Error: Disc free space not enough."));
    if (disc.failed) {
        engine.unlockMedium();
        return;
    }

    engine.setVolumeId(disc.record.labelId.toUtf8().constData());
    s_.eventLog.doEventMessage(ApplyDriveSpeed(engine, s_.pump, disc.type,
                                               state.context.devices().dvcWriteDVD,
                                               state.context.devices().dvcWriteCD, true));
    burn(disc, progress, imageBlocks);
}

void BackupDiscWriter::prepareDisc(Disc& disc) {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    if (disc.erasable || disc.needsFormat) {
        s_.eventLog.doEventMessage(
            disc.needsFormat ? QStringLiteral("Format disc...")
                             : QStringLiteral("Quick erase non-empty rewritable disc..."));
        state.shell.eraseInProgress = true;
        // A stop only announces itself meanwhile: the erase runs to its end.
        if (!StartEraseDisc(engine, true))
            state.ActionAborted = -1;
        else if (WaitForOperationDone(state, s_.pump) == 0 && !state.StopRequested)
            s_.eventLog.doEventMessage(disc.needsFormat
                                           ? QStringLiteral("Disc formatted successfully.")
                                           : QStringLiteral("Quick erase successfully."));
        state.shell.eraseInProgress = false;
        // The engine ends its erase state only after the callback; the drive waits till then.
        WaitForEngineIdle(engine, s_.pump);
        return;
    }

    // The disc holds data and is appended to.
    engine.setReplaceFile(-1); // a planned entry replaces an imported one of the same name
    if (disc.type == media::kDvdRwSequential) {
        // The engine formats such a disc before it writes, which would lose its data.
        fail(disc, QStringLiteral("Error: The disc in drive ") + disc.drive() +
                       QStringLiteral(" is a sequential DVD-RW that holds data; it takes no "
                                      "further session."));
        engine.unlockMedium();
        return;
    }
    const QString root = disc.drive() + u'\\';
    core::ForgetDiscVolume(root); // what was read before may not be this disc
    QString label;
    QString fileSystem;
    if (!core::GetVolumeInfo(root, label, fileSystem))
        return;
    if (fileSystem.toUpper() != QStringLiteral("CDFS")) {
        state.ActionAborted = -1;
        return;
    }
    if (disc.type == media::kDvdRam || engine.sessionsOnDisc() == 0)
        return;
    disc.imported = true;
    if (disc.planned > kAppendLimit &&
        (disc.type == media::kDvdR || disc.type == media::kDvdPlusR)) {
        state.ActionAborted = -1;
        return;
    }
    s_.eventLog.doEventMessage(QStringLiteral("Importing previous sessions in disc..."));
    if (engine.importSession(0, "\\") == 0) {
        s_.eventLog.doEventMessage(QStringLiteral("Sessions import failed."));
        return;
    }
    s_.eventLog.doEventMessage(QStringLiteral("Sessions imported successfully."));
    // Taken now, before the burn clears it: an entry of the earlier sessions that points past
    // the disc is not in the new session, which the user must hear of.
    if (const int error = engine.getErrorNumber(); error == kImportLeftOutError)
        s_.eventLog.doEventMessage(u'*' + DriveErrorTextOf(error));
}

void BackupDiscWriter::burn(Disc& disc, BurnProgress& progress, std::int32_t imageBlocks) {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    const std::int32_t sessionsBefore = engine.sessionsOnDisc();
    const QString allocating = QStringLiteral("Allocating data buffer...");
    s_.view.setProgressCaption(kPage, allocating);
    s_.eventLog.doEventMessage(allocating);

    if (!progress.BurnAndWait(imageBlocks)) {
        // Refused at once: no callback follows.
        fail(disc, QStringLiteral("Error: Data buffer allocated failed."));
    } else if (state.StopRequested) {
        disc.record.note = kStopped;
    } else if (state.ActionAborted != 0) {
        fail(disc, QStringLiteral("Error: ") + DriveErrorText(engine));
    } else if (!DiscTypeName(disc.type).contains(QStringLiteral("RW")) &&
               disc.type != media::kDvdRam && engine.sessionsOnDisc() == sessionsBefore) {
        // A write-once disc without a new session; a DVD-RAM always reports one session.
        state.ActionAborted = -1;
        fail(disc, QStringLiteral("Error: Session creation failed."));
    } else {
        s_.view.setProgressBar(kPage, 100);
        if (core::FormatByteSize(1, true, 0) == QStringLiteral("0 KB")) {
            s_.view.setProgressCaption(kPage, QStringLiteral("Error"));
            state.ActionAborted = -1;
            fail(disc, QStringLiteral("Error: ") + DriveErrorText(engine));
        } else {
            run_.nBackupPos = disc.n;
            run_.written.discWritten(disc.n);
            // The next drive takes the next disc not written yet: discs written out of order
            // in an earlier run are not written twice.
            state.BurnFromDisc = run_.written.firstUnwritten(plan().DiscNR, disc.n + 1);
            s_.view.setProgressCaption(kPage, QStringLiteral("100%"));
            disc.record.note = QStringLiteral("Success.");
            disc.succeeded = true;
        }
    }
    engine.unlockMedium();
    disc.errorLog = progress.EngineErrorLogPath;
    disc.errorLogStart = progress.EngineErrorLogStart;
}

void BackupDiscWriter::takeFileErrors(Disc& disc) {
    core::AppState& state = s_.state;
    disc.unreadableCount = state.FileErrorCount;
    if (disc.unreadableCount <= 0)
        return;
    // The lines of this burn, before the log goes.
    disc.unreadable = ReadFileErrorLog(disc.errorLog, disc.errorLogStart);
    state.FileErrorCount = 0;
    core::DeleteFile(disc.errorLog);
}

void BackupDiscWriter::verify(Disc& disc) {
    core::AppState& state = s_.state;
    DiscToVerify request;
    request.n = disc.n;
    request.letter = disc.letter;
    request.label = disc.record.labelId;
    request.resetFirst = disc.imported || disc.plusFamily;
    request.fileRows = disc.fileRows;
    request.differential = b_.job.job.options().backupType == job::BackupType::Differential;
    if (disc.unreadable)
        request.unreadableSources = *disc.unreadable;
    core::ArchiveState* archive = b_.archive ? b_.archive() : nullptr;
    state.FileErrorCount = 0;
    VerifyDiscRows({state, s_.engine, s_.view, s_.eventLog, s_.pump, s_.verifyReports, archive},
                   plan(), request, run_.written);
    // Without its log the sources the engine could not read are at least counted.
    const int problems = state.FileErrorCount + (disc.unreadable ? 0 : disc.unreadableCount);
    if (problems > 0)
        disc.record.note = QString::number(problems) + QStringLiteral(" backup file") +
                           (problems > 1 ? QStringLiteral("s") : QString()) +
                           QStringLiteral(" error.");
}

void BackupDiscWriter::recordDisc(const Disc& disc) {
    core::DiscRecord record = disc.record;
    record.outputTime = core::RecordTimeText(s_.clock.now());
    core::OutputGrid& output = s_.grids.output(kPage);
    const int row = output.append(record);
    output.setCurrentCell(row, 0);
    output.showCell(row, 0);
    s_.verifyReports.SaveVerifyReport(row);
    s_.discRecords.AppendDiscRecord(output, row);
}

} // namespace drives
