/*
 * Drives a restore from the press of Restore to its end. startRestore checks the selection and the
 * target, opens the target folder once and makes sure the drive is ready. On a press that is not
 * yet prepared, it collects the needed discs and inserts the piece rows. runRestore then shows the
 * progress panel, and restoreFromDiscs restores the discs in the drives and asks for the next ones
 * until all are done, a stop is asked or a step fails. run_ outlives each press, so a stopped
 * restore resumes at discsDone, while endRun and the givePendingUp calls keep a half-joined split
 * file from outliving its run.
 */
#include "restore/RestoreAction.h"

#include "core/files/FileHelpers.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/MainPage.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/program/UiGate.h"
#include "core/system/BusyPointer.h"
#include "core/system/CompletionSound.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "drives/DiscPrompt.h"
#include "drives/DriveReady.h"
#include "restore/FileRestore.h"
#include "restore/JobNameBox.h"
#include "restore/LoadedDiscsRestore.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestoreOptions.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTargetCell.h"
#include "restore/RestoreTree.h"

#include <algorithm>

namespace restore {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Restore;

} // namespace

// Discs {1,3} skip the prompt in device mode 0 or 2 but not in mode 1; discs {1} skip it in any
// mode; either case holds only while the index file exists.
bool skipFirstPrompt(const std::vector<int>& discs, int deviceMode, bool indexFileExists) {
    const bool onlyFirst = discs == std::vector<int>{1};
    const bool beginsWithFirst = !discs.empty() && discs.front() == 1;
    return indexFileExists &&
           (onlyFirst || (beginsWithFirst && (deviceMode == 0 || deviceMode == 2)));
}

RestoreAction::RestoreAction(const RestoreActionServices& services)
    : s_(services), progress_(services.run.view, services.pump) {}

RestoreAction::~RestoreAction() {
    // A pending split file is given up when the action object goes.
    FileRestore::givePendingUp(run_.pending);
}

void RestoreAction::forgetRestore() {
    FileRestore::givePendingUp(run_.pending);
    // Clearing actionPrepared makes the next startRestore collect the discs again.
    run_.actionPrepared = false;
    run_.restoreDisc.clear();
    run_.discsDone = 0;
}

void RestoreAction::showRestoreStep(int step) {
    if (step == core::kEditStep) {
        if (run_.actionPrepared)
            removePieceRows();
    } else if (step == core::kReadyStep) {
        // Reaching the ready step drops the prepared state, so a later Restore collects afresh.
        run_.actionPrepared = false;
        s_.actions.showActionSummary(kPage);
    }
}

void RestoreAction::startRestore() {
    // With no checked row nothing runs, and the wizard goes back to the edit step.
    if (s_.tree.totals.checkedRowCount == 0) {
        s_.prompt.ask({QStringLiteral("No file selected to be restored."), core::kTitleError,
                       core::MessageButtons::Ok, core::MessageIcon::Critical});
        s_.run.setWizardStep(core::kEditStep);
        return;
    }
    // Each press builds a new disc reader and file library; the optionals keep them alive for
    // restoreFromDiscs.
    FileLibrary& files = files_.emplace(discs_.emplace(s_.discs, s_.tree), s_.run.fileCalls);
    const QString target = s_.target.text();
    // The target is resolved here, once: a link the user chose as the target is followed now,
    // and everything the run writes is reached from this descriptor.
    base::UniqueFd targetFolder;
    // A path that is not an absolute existing folder leaves targetFolder empty, which leads to the
    // error below.
    if (core::isAbsoluteExistingDirectory(target))
        targetFolder = files.openTargetFolder(target);
    if (!targetFolder) {
        s_.target.setText(QString());
        s_.prompt.ask({QStringLiteral("Please select where you want the files to be restored."),
                       core::kTitleError, core::MessageButtons::Ok, core::MessageIcon::Critical});
        s_.run.setWizardStep(core::kEditStep);
        s_.target.chooseRestoreFolder();
        return;
    }
    // A drive that is not ready ends the press without touching run_.
    if (!drives::ensureDriveReady({.gate = s_.gate,
                                   .recorders = s_.recorders,
                                   .drives = s_.drives,
                                   .prompt = s_.prompt,
                                   .actions = s_.actions,
                                   .openDeviceSettingsDialog = s_.openDeviceSettingsDialog,
                                   .job = nullptr},
                                  kPage))
        return;
    // The action run is replaced on each press that gets this far, and lastActionRun reports it
    // afterwards.
    core::ActionRun& run = actionRun_.emplace(s_.run.eventLog);
    const core::RunningAction running(run);
    // A prepared run, one stopped earlier, keeps its disc list and discsDone and resumes; only an
    // unprepared one collects.
    if (!run_.actionPrepared) {
        FileRestore::givePendingUp(run_.pending);
        run_.discsDone = 0;
        run_.restoreDisc.clear();
        {
            // The busy flag is held only for the collection; the run below takes it again together
            // with taskInProgress.
            core::FlagGuard busy(s_.gate.actionBusy);
            s_.run.eventLog.logEvent(QStringLiteral("Start restore action."));
            s_.run.eventLog.logEvent(QStringLiteral("Collecting selected files information..."));
            neededRestoreDiscs(run);
            // A stopped or failed collection takes out the piece rows it inserted and leaves the
            // run unprepared.
            if (run.stopRequested() || run.stepFailed())
                removePieceRows();
            else
                run_.actionPrepared = true;
        }
        if (run.stopRequested())
            run.report.logEvent(QStringLiteral("Action stop by user."));
        if (run.stopRequested() || run.stepFailed())
            return;
    }
    // A run that finished every disc last time starts over from the first disc.
    if (run_.discsDone == run_.discCount())
        run_.discsDone = 0;
    // A run from the first needed disc begins with nothing written; a resumed one goes on
    // with what it wrote before its stop.
    if (run_.discsDone == 0)
        run_.written.clear();
    core::FlagGuard busy(s_.gate.actionBusy);
    core::FlagGuard task(s_.gate.taskInProgress);
    // The member holds the folder only while runRestore goes on and is reset right after.
    targetFolder_ = std::move(targetFolder);
    runRestore(run);
    targetFolder_.reset();
}

void RestoreAction::neededRestoreDiscs(const core::ActionRun& run) {
    {
        core::BusyPointerScope pointer(s_.busy);
        s_.pump.processEvents();
        // The collection's own result is not used; startRestore reads the stop from run.
        collectRestoreDiscs(s_.tree, s_.options.onlyRestoreFile, run_.restoreDisc,
                            [&run] { return run.stopRequested(); });
    }
    s_.pump.processEvents();
}

void RestoreAction::removePieceRows() {
    {
        core::BusyPointerScope pointer(s_.busy);
        restore::removePieceRows(s_.tree);
    }
    // The split file of a stopped restore is not joined any more.
    FileRestore::givePendingUp(run_.pending);
    run_.actionPrepared = false;
}

void RestoreAction::runRestore(core::ActionRun& run) {
    core::MainView& view = s_.run.view;
    // The page's way out and on is hidden while the run goes on; Stop takes Next's place and
    // the progress panel shows the disc being read, copied and joined.
    view.setWizardButtonsVisible(kPage, false);
    progress_.clearBar();
    view.setProgressVisible(kPage, true);
    // Stop stays disabled until the loop enters a disc's restore.
    view.setStopEnabled(kPage, false);
    view.setStopVisible(kPage, true);

    // The stop is cleared so that a stop left from an earlier press does not end this run at once.
    run.clearStop();
    run.setStepEnd(core::StepEnd::Succeeded);
    restoreFromDiscs(run);
    // endRun comes first, so the pending split file is given up however restoreFromDiscs returned.
    endRun();
    if (run.stopRequested())
        run.report.logEvent(QStringLiteral("Action stop by user."));

    view.setProgressVisible(kPage, false);
    view.setStopVisible(kPage, false);
    view.setWizardButtonsVisible(kPage, true);
}

void RestoreAction::endRun() {
    PendingSplitFile& pending = run_.pending;
    if (!pending.joining())
        return;
    // No temporary file outlives the run: the half-joined split file is given up, and a
    // resumed restore begins again at its first disc and joins it from its first piece.
    if (pending.pending()) {
        // With restoreDisc {2,3,5}, firstDisc 3 and discsDone 2, first is index 1 and discsDone
        // drops to 1, so the next press starts again at disc 3. If firstDisc is not in the list,
        // find gives end and min keeps discsDone.
        const auto first =
            std::find(run_.restoreDisc.begin(), run_.restoreDisc.end(), pending.firstDisc);
        run_.discsDone =
            std::min(run_.discsDone, static_cast<int>(first - run_.restoreDisc.begin()));
    }
    FileRestore::givePendingUp(pending);
}

void RestoreAction::restoreFromDiscs(core::ActionRun& run) {
    core::MainView& view = s_.run.view;
    drives::LoadDiscRequest request;
    request.kind = drives::LoadKind::Restore;
    request.variant = drives::PromptVariant::FirstDisc;
    request.firstOfAction = true;
    request.restoreDiscs = run_.restoreDisc;
    request.restoreDone = run_.discsDone;
    const core::SourcePlace& index = s_.lastIndex();
    const auto* nativeIndex = std::get_if<QString>(&index);
    // An empty native path means no index has been read yet; a source of any other kind counts as
    // read.
    const bool indexRead = !nativeIndex || !nativeIndex->isEmpty();
    if (!skipFirstPrompt(run_.restoreDisc, s_.context.devices().deviceMode,
                         indexRead && core::entryAt(index, s_.discs).has_value())) {
        // A cancelled first prompt requests a stop, so the loop below does not run, though the
        // clearing below still happens.
        if (s_.discPrompt.promptLoadDisc(request).cancelled)
            run.requestStop();
    }

    run.clearFailedDiscs();
    // A skipped split file stopped on a later disc than its first goes on where it stopped; a
    // run that starts at the first needed disc or on the file's first disc meets it again.
    if (run_.discsDone == 0 || !run_.pending.pending() || run_.nextDisc() <= run_.pending.firstDisc)
        FileRestore::givePendingUp(run_.pending);

    request.firstOfAction = false;
    request.variant = drives::PromptVariant::NextDisc;
    while (!run.stopRequested()) {
        view.setStopEnabled(kPage, true);
        {
            const RestoreOptions& options = s_.options;
            // The settings are rebuilt on each pass from the options and target text as they are
            // now, with the folder opened at the press.
            const FileRestoreSettings settings{targetFolderOf(s_.target.text()),
                                               targetFolder_.get(),
                                               options.onlyRestoreFile,
                                               options.restoreMode,
                                               options.skipOpen,
                                               options.skipSystem};
            // A new LoadedDiscsRestore is made on each pass and reads and changes run_; it is gone
            // before Stop is disabled again.
            LoadedDiscsRestore discs({.context = s_.context,
                                      .shell = s_.shell,
                                      .recorders = s_.recorders,
                                      .engine = s_.run.engine,
                                      .view = view,
                                      .eventLog = s_.run.eventLog,
                                      .pump = s_.pump,
                                      .prompt = s_.prompt,
                                      .grids = s_.run.grids,
                                      .discRecords = s_.run.discRecords,
                                      .sound = s_.run.sound,
                                      .clock = s_.run.clock,
                                      .tree = s_.tree,
                                      .run = run_,
                                      .actionRun = run,
                                      .files = *files_,
                                      .replacePrompt = s_.run.replacePrompt,
                                      .progress = progress_},
                                     settings, s_.jobName.jobName());
            discs.restoreLoadedDiscs();
        }
        view.setStopEnabled(kPage, false);
        s_.pump.processEvents();
        // A stop or failed step returns without the sound, and run_ keeps discsDone for a resume.
        if (run.stopRequested() || run.stepFailed())
            return;
        core::playCompletionSound(s_.context, s_.run.sound);
        if (run_.allDone()) {
            // Once every needed disc is done, discsDone goes back to 0 so that the next press
            // starts from the first disc.
            run_.discsDone = 0;
            s_.run.eventLog.logEvent(QStringLiteral("Restore action finished."));
            return;
        }
        // The next prompt is told how many discs are done.
        request.restoreDone = run_.discsDone;
        if (s_.discPrompt.promptLoadDisc(request).cancelled)
            run.requestStop();
    }
}

} // namespace restore
