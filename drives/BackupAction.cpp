/*
 * Runs the backup page's action. startBackup checks the job and holds the task flag. It readies
 * the drive, collects a disc plan unless collection_ says one is planned, then hands over to
 * runBackup. runBackup sets up the page's progress controls, shows the notice before burning and
 * stops the conflicting service once per object. It then calls burnBackupDiscs, which prompts for
 * discs and burns them until every disc of the plan is written or the run stops. run_ keeps which
 * discs were written across runs, so an interrupted plan can go on.
 */
#include "drives/BackupAction.h"

#include "core/files/ArchiveState.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/program/WorkFolders.h"
#include "core/records/ArchiveStateNotice.h"
#include "core/records/RecentBackups.h"
#include "core/system/Clock.h"
#include "core/system/CompletionSound.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/system/ServiceStop.h"
#include "core/texts/FileCountText.h"
#include "core/texts/SizeText.h"
#include "drives/DiscPrompt.h"
#include "drives/DriveReady.h"
#include "job/InstallerFile.h"
#include "job/ItemAdding.h"
#include "job/JobModule.h"
#include "job/RefusedItems.h"
#include "shell/NoticeBeforeBurning.h"

namespace drives {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Backup;
const QString kTitleBurnBackup = QStringLiteral("Burn Backup");
const QString kStopped = QStringLiteral("Action stop by user.");

} // namespace

bool BackupAction::differential() const {
    return b_.job.job.options().backupType == job::BackupType::Differential;
}

void BackupAction::startBackup() {
    // OverTheLimit is left by an earlier collect, so this refusal comes before every other check.
    if (collection_ == Collection::OverTheLimit) {
        s_.prompt.ask({QStringLiteral("Backup size has exceeded the limitations of this software, "
                                      "unable to backup."),
                       kTitleBurnBackup, core::MessageButtons::Ok, core::MessageIcon::Critical});
        return;
    }
    if (b_.job.job.contents().count() == 0) {
        s_.prompt.ask({QStringLiteral("Backup data contents is empty, unable to backup."),
                       kTitleBurnBackup, core::MessageButtons::Ok, core::MessageIcon::Critical});
        // The wizard callback may be empty and is only called when set.
        if (b_.showFirstWizardStep)
            b_.showFirstWizardStep();
        return;
    }
    if (const std::optional<QString> refusal = job::refusedItemsMessage(b_.job.job.contents())) {
        s_.prompt.ask(
            {*refusal, kTitleBurnBackup, core::MessageButtons::Ok, core::MessageIcon::Critical});
        return;
    }
    // A start while another task holds the flag does nothing. The checks above still prompt,
    // because they run before this test.
    if (s_.gate.taskInProgress)
        return;
    // The flag stays held for the rest of startBackup, covering drive readiness, collection and
    // the whole burn.
    core::FlagGuard task(s_.gate.taskInProgress);
    if (!ensureDriveReady(driveReadyServices(s_, actions_, &b_.job.job), kPage))
        return;
    if (collection_ != Collection::Planned && !collect())
        return;

    // A finished plan starts again at disc 1 (the finish emptied the written discs); an
    // interrupted one goes on with its lowest disc not written.
    const job::DiscPlan& plan = b_.job.plan;
    // Example: with discs 1 and 2 of 4 written, firstUnwritten gives 3 and lastDiscWritten becomes
    // 2. That value goes to the first disc prompt as discsWritten.
    run_.lastDiscWritten = run_.written.firstUnwritten(plan.discCount) - 1;
    // A plan with no bytes, no discs or no files is not burnt; the user is told instead.
    if (plan.totalBytes != 0 && plan.discCount != 0 && plan.totalFileCount != 0) {
        core::FlagGuard busy(s_.gate.actionBusy);
        runBackup();
    } else {
        s_.prompt.ask({QStringLiteral("No file need to be backup."), kTitleBurnBackup,
                       core::MessageButtons::Ok, core::MessageIcon::Exclamation});
    }
}

bool BackupAction::collect() {
    job::DiscPlan& plan = b_.job.plan;
    // A new collection drops what an earlier plan had written, so its discs start again from the
    // first.
    run_.lastDiscWritten = 0;
    run_.written.clear();
    plan.totalFileCount = plan.splitSources = plan.discCount = 0;
    plan.totalBytes = 0;
    collection_ = Collection::None;
    s_.eventLog.logEvent(QStringLiteral("Start backup action."));
    s_.eventLog.logEvent(QStringLiteral("Collecting backup data information..."));

    job::PlanOutcome outcome = job::PlanOutcome::Stopped;
    {
        // The modal flag is held only while collectPlan runs and is released before the plan is
        // reported.
        core::FlagGuard modal(s_.gate.modalDialogOpen);
        outcome = b_.job.services.adding.collectPlan(job::ScanMode::Backup);
    }
    const bool overTheLimit = job::overTheLimit(outcome);
    if (overTheLimit)
        collection_ = Collection::OverTheLimit;
    // A run that leaves no plan was stopped: by Stop, or by the planner at a limit.
    const bool stopped = !job::leavesPlan(outcome);
    {
        core::FlagGuard busy(s_.gate.actionBusy);
        // collection_ becomes Planned whenever the outcome leaves a plan, so OverTheLimit stays
        // only when it leaves none. A stopped collection also drops the plan's rows.
        if (!stopped) {
            collection_ = Collection::Planned;
            reportBackupPlan();
            if (plan.totalFileCount == 0)
                s_.eventLog.logEvent(
                    core::EventLine::error(QStringLiteral("No file need to be backup.")));
        } else {
            plan.rows.clear();
        }
    }
    if (stopped) {
        s_.eventLog.logEvent(kStopped);
        return false;
    }
    if (overTheLimit) {
        s_.eventLog.logEvent(
            core::EventLine::error(QStringLiteral("Error: Exceeded backup limitations.")));
        return false;
    }
    return true;
}

void BackupAction::reportBackupPlan() {
    const job::DiscPlan& plan = b_.job.plan;
    const job::JobOptions& options = b_.job.job.options();
    QString backup = (differential() ? QStringLiteral("Differential") : QStringLiteral("Full")) +
                     QStringLiteral(" backup:  ") + core::fileCountText(plan.totalFileCount);
    if (plan.splitSources > 0)
        backup += QStringLiteral(", ") + core::fileCountText(plan.splitSources) +
                  QStringLiteral(" split");
    s_.eventLog.logEvent(core::EventLine::information(backup));
    s_.eventLog.logEvent(core::EventLine::information(QStringLiteral("Total size:  ") +
                                                      core::formatByteSize(true, plan.totalBytes)));
    // An empty plan reports zero discs and stops here, leaving out the disc type, index and
    // installer lines.
    if (plan.totalBytes == 0) {
        s_.eventLog.logEvent(core::EventLine::information(QStringLiteral("Disc required:  0")));
        return;
    }
    s_.eventLog.logEvent(core::EventLine::information(
        QStringLiteral("Disc required:  ") + job::discTypeName(options.discType) +
        QStringLiteral("  x ") + QString::number(plan.discCount)));
    s_.eventLog.logEvent(core::EventLine::information(
        QStringLiteral("Burn backup index:  ") +
        (plan.indexOnDisc ? QStringLiteral("YES") : QStringLiteral("NO"))));
    // Disc 1 goes without the restore kit that the job asks for: said before anything is burnt.
    if (plan.installerMissing)
        s_.eventLog.logEvent(job::missingInstallerLine(job::installerFilePath(s_.context)));
}

void BackupAction::runBackup() {
    s_.view.setWizardButtonsVisible(kPage, false);
    s_.view.setProgressBar(kPage, 0);
    s_.view.setProgressCaption(kPage, QString());
    s_.view.setProgressVisible(kPage, true);
    // Stop stays disabled until burnBackupDiscs enables it around each burn of the loaded discs.
    s_.view.setStopEnabled(kPage, false);
    s_.view.setStopVisible(kPage, true);

    // emplace replaces any run left from an earlier backup with a fresh one that logs to the event
    // log.
    core::ActionRun& run = actionRun_.emplace(s_.eventLog);
    const core::RunningAction running(run);
    shell::showNoticeBeforeBurning(s_.context, s_.gate, b_.dialogs, s_.pump);
    if (!run.stopRequested()) {
        // serviceStopped_ keeps later runs of the same object from stopping the service again.
        if (!serviceStopped_) {
            core::stopConflictingService(s_.context.settings().ConflictingServiceUnit, b_.launcher);
            serviceStopped_ = true;
            s_.pump.processEvents();
        }
        burnBackupDiscs(run);
    }
    if (run.stopRequested())
        run.report.logEvent(kStopped);

    s_.view.setProgressVisible(kPage, false);
    s_.view.setStopVisible(kPage, false);
    s_.view.setWizardButtonsVisible(kPage, true);
    // Damage the discs' clears met is said once the backup has ended, not between its discs.
    if (core::ArchiveState* store = b_.archive ? b_.archive() : nullptr)
        core::tellArchiveStateDamage(*store, s_.prompt);
}

QString BackupAction::smallerDiscHint() const {
    const job::DiscPlan& plan = b_.job.plan;
    // last is the size of the plan's final disc, the only disc the hint is about.
    const std::int64_t last = plan.discSize(plan.discCount);
    QString smaller;
    switch (b_.job.job.options().discType) {
    // Only the DvdPlusRDl and Dvd47 types can suggest a smaller disc, each by comparing last with
    // one entry of kDiscCapacity. Cd700 never gets a hint.
    case job::DiscType::DvdPlusRDl:
        if (last < job::kDiscCapacity[1])
            smaller = QStringLiteral("DVD");
        break;
    case job::DiscType::Dvd47:
        if (last < job::kDiscCapacity[0])
            smaller = QStringLiteral("CD");
        break;
    case job::DiscType::Cd700:
        break;
    }
    // A single-disc differential backup gets no hint.
    if (smaller.isEmpty() || (differential() && plan.discCount == 1))
        return {};
    return (plan.discCount == 1 ? QStringLiteral("This") : QStringLiteral("Last")) +
           QStringLiteral(" disc only need ") + core::formatByteSize(true, last) +
           QStringLiteral(", may use a ") + smaller + QStringLiteral(" disc instead.");
}

void BackupAction::burnBackupDiscs(core::ActionRun& run) {
    const job::DiscPlan& plan = b_.job.plan;
    const job::JobOptions& options = b_.job.job.options();
    core::ensureWorkFolders(s_.context);
    discNote_ = smallerDiscHint();

    LoadDiscRequest request;
    request.kind = LoadKind::Burn;
    request.firstOfAction = true;
    request.discCount = plan.discCount;
    request.discsWritten = run_.lastDiscWritten;
    request.discTypeName = job::discTypeName(options.discType);
    request.discNote = discNote_;
    LoadDiscAnswer answer = s_.discPrompt.promptLoadDisc(request);
    if (answer.cancelled)
        run.requestStop();
    // Failed discs are cleared once per burn, before the first disc, and not between prompts.
    run.clearFailedDiscs();

    BackupDiscWriter writer(s_, b_, run_, run);
    bool recorded = false;
    for (;;) {
        if (run.stopRequested()) {
            run.report.logEvent(kStopped);
            return;
        }
        // A cancelled answer leaves nextDisc as it was; its stop request ends the loop on the next
        // pass.
        if (!answer.cancelled)
            run_.nextDisc = answer.firstDisc;
        // The recent-backup record is written once, on the first pass that gets here, before any
        // disc is burnt.
        if (!recorded) {
            recorded = true;
            b_.recentBackups.insertNewest(core::RecentBackupRecord::started(
                s_.clock.now(), options.jobName, plan.totalFileCount, plan.totalBytes,
                request.discTypeName, plan.discCount, b_.job.job.jobFilePath()));
            b_.recentBackups.showCell(1, 0);
        }
        s_.view.setStopEnabled(kPage, true);
        writer.burnLoadedDiscs();
        s_.view.setStopEnabled(kPage, false);
        s_.pump.processEvents();
        // A stop or failed step returns with no completion sound, and run_ keeps what was written.
        // A later start then resumes at the lowest unwritten disc.
        if (run.stopRequested() || run.stepFailed())
            return;
        core::playCompletionSound(s_.context, s_.sound);
        // Finished only once every disc of the plan is written, in whatever order.
        if (run_.written.complete(plan.discCount)) {
            // Clearing these makes the next start begin again at disc 1.
            run_.lastDiscWritten = 0;
            run_.written.clear();
            s_.eventLog.logEvent(QStringLiteral("Backup action finished."));
            b_.recentBackups.setNewestNote(core::RecentBackupRecord::completedNote(differential()));
            return;
        }
        // Every prompt offers the lowest disc not written.
        run_.lastDiscWritten = run_.written.firstUnwritten(plan.discCount) - 1;
        // Later prompts are no longer the first of the action; they ask for the next backup disc
        // and report the discs written so far.
        request.firstOfAction = false;
        request.variant = PromptVariant::NextBackupDisc;
        request.discsWritten = run_.lastDiscWritten;
        answer = s_.discPrompt.promptLoadDisc(request);
        if (answer.cancelled)
            run.requestStop();
    }
}

} // namespace drives
