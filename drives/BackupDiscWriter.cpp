#include "drives/BackupDiscWriter.h"

#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscAccess.h"
#include "core/files/FileHelpers.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/records/DiscRecord.h"
#include "core/records/DiscRecords.h"
#include "core/system/Clock.h"
#include "core/system/EventPump.h"
#include "core/texts/DateTexts.h"
#include "core/texts/SizeText.h"
#include "core/verify/VerifyReports.h"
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
    bool blank = false;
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

// Out of line: Disc is complete here.
BackupDiscWriter::BackupDiscWriter(const ActionServices& services, const BackupServices& backup,
                                   BackupRun& run, core::ActionRun& actionRun)
    : s_(services), b_(backup), run_(run), actionRun_(actionRun) {}

BackupDiscWriter::~BackupDiscWriter() = default;

DiscWalkServices BackupDiscWriter::walkServices(Engine& engine) {
    return {.engine = engine,
            .discs = s_.discs,
            .view = s_.view,
            .eventLog = s_.eventLog,
            .pump = s_.pump,
            .verifyReports = s_.verifyReports,
            .archive = b_.archive ? b_.archive() : nullptr};
}

void BackupDiscWriter::burnLoadedDiscs() {
    const job::JobOptions& options = b_.job.job.options();
    finalize_ = options.finalizeDisc;
    autoErase_ = options.autoErase;
    skipUnreadable_ = options.skipError;
    // Single-drive mode has no maximum.
    errorMax_ = s_.context.devices().errorMaxOfMode();
    DiscPass(discPassServices(s_), {kPage, errorMax_, true, true}, *this, actionRun_)
        .run(s_.recorders.inUse);
}

void BackupDiscWriter::prepareDrive() {
    Engine& engine = s_.engine;
    // Every disc is ISO 9660 with Joliet names, with buffer-underrun protection and laser
    // calibration, whatever the job's file system option.
    engine.clearAll();
    engine.setJolietFs(-1);
    engine.setUdfBridge(0);
    engine.setBurnProof(-1);
    engine.setPerformOpc(-1);
    engine.setReplaceFile(0);
    engine.setTestWrite(0);
    s_.view.setProgressBar(kPage, 0);
    s_.view.setProgressCaption(kPage, QString());
}

QString BackupDiscWriter::purpose() const {
    return QStringLiteral(" to burn backup disc #") + QString::number(run_.nextDisc);
}

core::DiscRecord BackupDiscWriter::begin(const core::Recorder& recorder) {
    const job::DiscPlan& p = plan();
    disc_ = std::make_unique<Disc>();
    disc_->n = run_.nextDisc;
    disc_->letter = recorder.letter;
    const QString jobName = b_.job.job.options().jobName;
    core::DiscRecord record;
    record.action = core::kActionBackup;
    record.backupJob = jobName;
    record.labelId = job::discLabel(disc_->n, p.indexOnDisc || p.splitSources > 0, jobName);
    return record;
}

DiscOutcome BackupDiscWriter::process(const core::Recorder& /*recorder*/, core::DiscRecord record) {
    Engine& engine = s_.engine;
    Disc& disc = *disc_;
    disc.record = std::move(record);
    writeDisc(disc);

    // The end of every disc that was looked at.
    if (disc.succeeded && plan().discCount == 1)
        disc.remaining = std::int64_t{engine.getFreeBlocksOnDisc()} * kBlockBytes;
    waitForEngineIdle(engine, s_.pump);
    engine.clearAll();
    s_.pump.processEvents();
    // The log is read once the engine has ended, before it goes.
    takeFileErrors(disc);
    if (disc.succeeded && !actionRun_.stopRequested())
        verify(disc);
    else
        s_.verifyReports.clearReport(); // a disc not verified saves an empty report
    actionRun_.clearFileErrors();
    DiscOutcome outcome;
    outcome.record = disc.record;
    outcome.failed = disc.failed;
    return outcome;
}

void BackupDiscWriter::rowWritten(int row, const core::DiscRecord& /*record*/) {
    s_.verifyReports.saveVerifyReport(row);
}

bool BackupDiscWriter::endsAfterNote(bool stopped) {
    const Disc& disc = *disc_;
    if (!stopped && disc.remaining > 0 && disc.succeeded && plan().discCount == 1)
        s_.eventLog.logEvent(QStringLiteral("Disc free space remaining:  ") +
                             core::formatByteSize(true, disc.remaining));
    return false;
}

bool BackupDiscWriter::complete() const {
    const int discCount = plan().discCount;
    return run_.nextDisc > discCount || run_.written.complete(discCount);
}

void BackupDiscWriter::writeDisc(Disc& disc) {
    if (checkDisc(disc) && readyDisc(disc))
        burnImage(disc);
}

bool BackupDiscWriter::checkDisc(Disc& disc) {
    Engine& engine = s_.engine;
    disc.type = engine.discIs() & 0xFF;
    if (disc.type == media::kNone) {
        disc.record.discType = QStringLiteral("Unknown");
        fail(disc, QStringLiteral("Error: Unknown disc type."));
        return false;
    }
    if (!isDiscWritable(engine, disc.type)) {
        disc.record.discType = discTypeName(disc.type);
        fail(disc, QStringLiteral("Error: Disc is not writable."));
        engine.unlockMedium();
        return false;
    }
    engine.lockMedium();
    disc.record.discType = discTypeName(disc.type) + discCapacityLabel(engine, disc.type, true);
    s_.eventLog.logEvent(QStringLiteral("Disc type:  ") + disc.record.discType);

    disc.planned = plan().discSize(disc.n);
    if (disc.planned > std::int64_t{engine.getTotalBlocksOnDisc()} * kBlockBytes) {
        fail(disc, QStringLiteral("Error: Wrong disc type."));
        engine.unlockMedium();
        return false;
    }
    disc.blank = isDiscBlank(engine, disc.type);
    disc.erasable = autoErase_ && !disc.blank && engine.erasable() != 0;
    disc.plusFamily = disc.type == media::kDvdPlusRw || disc.type == media::kDvdPlusR ||
                      disc.type == media::kDvdPlusRDl;
    disc.needsFormat = disc.type == media::kDvdPlusRw && engine.sessionsOnDisc() == 0;
    // Only a backup of one disc with the Joliet option may go onto a disc that holds data.
    const bool appendable =
        plan().discCount == 1 && b_.job.job.options().fileSystem == job::FileSystemChoice::Joliet;
    if (!appendable && !disc.blank && !disc.needsFormat && !disc.erasable) {
        fail(disc, QStringLiteral("Error: Disc is not empty."));
        engine.unlockMedium();
        return false;
    }
    return true;
}

bool BackupDiscWriter::readyDisc(Disc& disc) {
    Engine& engine = s_.engine;
    actionRun_.startStep();
    Preparation preparation = Preparation::Ready;
    if (!disc.blank || disc.erasable || disc.needsFormat) {
        preparation = prepareDisc(disc);
        if (preparation == Preparation::Failed)
            return false;
    }
    s_.pump.processEvents();
    if (actionRun_.stopRequested()) {
        disc.record.note = kStopped;
        engine.unlockMedium();
        return false;
    }
    if (preparation == Preparation::Refused) {
        if (disc.imported)
            fail(disc, QStringLiteral("Error: Subsequent session exceed 2GB."));
        else if (disc.erasable || disc.needsFormat)
            fail(disc, QStringLiteral("Error: Disc erasing failed."));
        else
            fail(disc, QStringLiteral("Error: Disc file system incompatible."));
        engine.unlockMedium();
        return false;
    }
    if (engine.sessionsOnDisc() >= kSessionLimit) {
        fail(disc, QStringLiteral("Error: Disc has exceeded 99 sessions limitation."));
        engine.unlockMedium();
        return false;
    }
    // A plan of one disc compares the image with the free space instead, below.
    const std::int64_t free = std::int64_t{engine.getFreeBlocksOnDisc()} * kBlockBytes;
    if (plan().discCount > 1 && disc.planned > free) {
        fail(disc, QStringLiteral("Error: Disc free space not enough."));
        engine.unlockMedium();
        return false;
    }
    return true;
}

void BackupDiscWriter::burnImage(Disc& disc) {
    Engine& engine = s_.engine;
    s_.eventLog.logEvent(QStringLiteral("Burning backup disc #") + QString::number(disc.n) +
                         QStringLiteral("..."));
    BurnProgress progress({.context = s_.context,
                           .shell = s_.shell,
                           .run = actionRun_,
                           .engine = engine,
                           .view = s_.view,
                           .eventLog = s_.eventLog,
                           .pump = s_.pump,
                           .clock = s_.clock});
    // A DVD-RAM or DVD+RW is never closed: the engine keeps its earlier setting.
    if (disc.type == media::kDvdRam || disc.type == media::kDvdPlusRw) {
        progress.finalizeThisDisc = false;
    } else {
        progress.finalizeThisDisc = finalize_;
        engine.setFinalizeDisc(finalize_ ? -1 : 0);
    }
    actionRun_.clearFileErrors();
    engine.setSkipFileOnError(skipUnreadable_ ? -1 : 0);
    engine.setFileErrorSkip(skipUnreadable_ ? -1 : 0);

    const QString collecting = QStringLiteral("Collecting disc track information...");
    s_.view.setProgressCaption(kPage, collecting);
    s_.eventLog.logEvent(collecting);
    disc.fileRows = layoutDiscRows(walkServices(engine), plan(), disc.n);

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
    s_.eventLog.logEvent(applyDriveSpeed(engine, s_.pump, disc.type,
                                         s_.context.devices().writeDvdSpeed,
                                         s_.context.devices().writeCdSpeed, true));
    burn(disc, progress, imageBlocks);
}

BackupDiscWriter::Preparation BackupDiscWriter::prepareDisc(Disc& disc) {
    Engine& engine = s_.engine;
    if (disc.erasable || disc.needsFormat) {
        s_.eventLog.logEvent(disc.needsFormat
                                 ? QStringLiteral("Format disc...")
                                 : QStringLiteral("Quick erase non-empty rewritable disc..."));
        s_.shell.eraseInProgress = true;
        // A stop only announces itself meanwhile: the erase runs to its end.
        Preparation erased = Preparation::Ready;
        if (!startEraseDisc(engine, true))
            erased = Preparation::Refused;
        else if (waitForOperationDone(actionRun_, s_.pump) != core::StepEnd::Succeeded)
            erased = Preparation::Refused;
        else if (!actionRun_.stopRequested())
            s_.eventLog.logEvent(disc.needsFormat ? QStringLiteral("Disc formatted successfully.")
                                                  : QStringLiteral("Quick erase successfully."));
        s_.shell.eraseInProgress = false;
        // The engine ends its erase state only after the callback; the drive waits till then.
        waitForEngineIdle(engine, s_.pump);
        return erased;
    }

    // The disc holds data and is appended to.
    engine.setReplaceFile(-1); // a planned entry replaces an imported one of the same name
    if (disc.type == media::kDvdRwSequential) {
        // The engine formats such a disc before it writes, which would lose its data.
        fail(disc, QStringLiteral("Error: The disc in drive ") + disc.drive() +
                       QStringLiteral(" is a sequential DVD-RW that holds data; it takes no "
                                      "further session."));
        engine.unlockMedium();
        return Preparation::Failed;
    }
    s_.discs.forgetVolume(disc.letter); // what was read before may not be this disc
    const std::optional<core::VolumeInfo> volume = s_.discs.volumeInfo(disc.letter);
    if (!volume)
        return Preparation::Ready;
    if (volume->fileSystem.toUpper() != QStringLiteral("CDFS"))
        return Preparation::Refused;
    if (disc.type == media::kDvdRam || engine.sessionsOnDisc() == 0)
        return Preparation::Ready;
    disc.imported = true;
    if (disc.planned > kAppendLimit && (disc.type == media::kDvdR || disc.type == media::kDvdPlusR))
        return Preparation::Refused;
    s_.eventLog.logEvent(QStringLiteral("Importing previous sessions in disc..."));
    if (engine.importSession(0, "\\") == 0) {
        s_.eventLog.logEvent(QStringLiteral("Sessions import failed."));
        return Preparation::Ready;
    }
    s_.eventLog.logEvent(QStringLiteral("Sessions imported successfully."));
    // Taken now, before the burn clears it: an entry of the earlier sessions that points past
    // the disc is not in the new session, which the user must hear of.
    if (const int error = engine.getErrorNumber(); error == kImportLeftOutError)
        s_.eventLog.logEvent(core::EventLine::error(driveErrorTextOf(error)));
    return Preparation::Ready;
}

void BackupDiscWriter::burn(Disc& disc, BurnProgress& progress, std::int32_t imageBlocks) {
    Engine& engine = s_.engine;
    const std::int32_t sessionsBefore = engine.sessionsOnDisc();
    const QString allocating = QStringLiteral("Allocating data buffer...");
    s_.view.setProgressCaption(kPage, allocating);
    s_.eventLog.logEvent(allocating);

    if (!progress.burnAndWait(imageBlocks)) {
        // Refused at once: no callback follows.
        fail(disc, QStringLiteral("Error: Data buffer allocated failed."));
    } else if (actionRun_.stopRequested()) {
        disc.record.note = kStopped;
    } else if (actionRun_.stepFailed()) {
        fail(disc, QStringLiteral("Error: ") + driveErrorText(engine));
    } else if (!discTypeName(disc.type).contains(QStringLiteral("RW")) &&
               disc.type != media::kDvdRam && engine.sessionsOnDisc() == sessionsBefore) {
        // A write-once disc without a new session; a DVD-RAM always reports one session.
        actionRun_.setStepEnd(core::StepEnd::ProgramFailed);
        fail(disc, QStringLiteral("Error: Session creation failed."));
    } else {
        s_.view.setProgressBar(kPage, 100);
        if (selectedDiscHoldsNothing(engine)) {
            s_.view.setProgressCaption(kPage, QStringLiteral("Error"));
            actionRun_.setStepEnd(core::StepEnd::ProgramFailed);
            fail(disc, QStringLiteral("Error: ") + driveErrorText(engine));
        } else {
            run_.lastDiscWritten = disc.n;
            run_.written.discWritten(disc.n);
            // The next drive takes the next disc not written yet: discs written out of order
            // in an earlier run are not written twice.
            run_.nextDisc = run_.written.firstUnwritten(plan().discCount, disc.n + 1);
            s_.view.setProgressCaption(kPage, QStringLiteral("100%"));
            disc.record.note = QStringLiteral("Success.");
            disc.succeeded = true;
        }
    }
    engine.unlockMedium();
    disc.errorLog = progress.engineErrorLogPath;
    disc.errorLogStart = progress.engineErrorLogStart;
}

void BackupDiscWriter::takeFileErrors(Disc& disc) {
    disc.unreadableCount = actionRun_.fileErrors();
    if (disc.unreadableCount <= 0)
        return;
    // The lines of this burn, before the log goes.
    disc.unreadable = readFileErrorLog(disc.errorLog, disc.errorLogStart);
    actionRun_.clearFileErrors();
    core::deleteFile(disc.errorLog);
}

void BackupDiscWriter::verify(Disc& disc) {
    DiscToVerify request;
    request.n = disc.n;
    request.letter = disc.letter;
    request.label = disc.record.labelId;
    request.resetFirst = disc.imported || disc.plusFamily;
    request.fileRows = disc.fileRows;
    request.differential = b_.job.job.options().backupType == job::BackupType::Differential;
    if (disc.unreadable)
        request.unreadableSources = *disc.unreadable;
    const int failedRows = verifyDiscRows(walkServices(s_.engine), plan(), request, run_.written);
    // Without its log the sources the engine could not read are at least counted.
    const int problems = failedRows + (disc.unreadable ? 0 : disc.unreadableCount);
    if (problems > 0)
        disc.record.note = QString::number(problems) + QStringLiteral(" backup file") +
                           (problems > 1 ? QStringLiteral("s") : QString()) +
                           QStringLiteral(" error.");
}

} // namespace drives
