/*
 * Runs the erase page's action. startErase checks the drives and holds the busy flags. runErase
 * locks the page and makes the run current for the engine callbacks, and eraseDiscs alternates
 * load-disc prompts with passes over the drives in use. The DiscPass overrides form each disc's
 * part: begin picks quick or full erase from the view and opens a step. process checks the disc,
 * starts the erase, and waits first for the step's end and then for the idle engine. ejected plays
 * the completion sound.
 */
#include "drives/EraseAction.h"

#include "core/actionlists/ActionGrids.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecord.h"
#include "core/records/DiscRecords.h"
#include "core/system/Clock.h"
#include "core/system/CompletionSound.h"
#include "core/system/EventPump.h"
#include "core/texts/DateTexts.h"
#include "drives/DiscChecks.h"
#include "drives/DiscPrompt.h"
#include "drives/DriveErrorText.h"
#include "drives/DriveReady.h"
#include "drives/Engine.h"
#include "drives/EngineOperation.h"

namespace drives {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Erase;

} // namespace

void EraseAction::startErase() {
    // A failed drive check returns before any flag is held, so the page stays as it was.
    if (!ensureDriveReady(driveReadyServices(s_, actions_, s_.job), kPage))
        return;
    // The guards hold both flags for the whole of runErase.
    core::FlagGuard busy(s_.gate.actionBusy);
    core::FlagGuard task(s_.gate.taskInProgress);
    runErase();
}

void EraseAction::runErase() {
    // Stop is shown but stays disabled until the first pass. The erase-mode choice is locked, so
    // every disc of the run gets the same mode in begin.
    s_.view.setStartPageEnabled(kPage, false);
    s_.view.setNextVisible(kPage, false);
    s_.view.setStopEnabled(kPage, false);
    s_.view.setStopVisible(kPage, true);
    s_.view.setEraseModeEnabled(false);

    core::ActionRun run(s_.eventLog);
    // While running lives, the engine callbacks reach this run; it ends only after every prompt
    // and pass.
    const core::RunningAction running(run);
    eraseDiscs(run);
    // One event line for a stop, however many prompts or passes it ended.
    if (run.stopRequested())
        run.report.logEvent(QStringLiteral("Action stop by user."));

    s_.view.setEraseModeEnabled(true);
    s_.view.setStopVisible(kPage, false);
    s_.view.setStartPageEnabled(kPage, true);
    s_.view.setNextVisible(kPage, true);
}

void EraseAction::eraseDiscs(core::ActionRun& run) {
    LoadDiscRequest request;
    request.kind = LoadKind::Erase;
    request.firstOfAction = true;
    // A cancel at the first prompt stops the run before any pass.
    if (s_.discPrompt.promptLoadDisc(request).cancelled)
        run.requestStop();
    request.firstOfAction = false;
    request.variant = PromptVariant::NextDisc;
    while (!run.stopRequested()) {
        s_.view.setStopEnabled(kPage, true);
        eraseLoadedDiscs(run);
        s_.view.setStopEnabled(kPage, true);
        // Letting events through here lets a pending Stop click reach the run before the next
        // prompt is shown.
        s_.pump.processEvents();
        if (run.stopRequested())
            break;
        if (s_.discPrompt.promptLoadDisc(request).cancelled)
            run.requestStop();
    }
}

void EraseAction::eraseLoadedDiscs(core::ActionRun& run) {
    // The failed-disc maximum of the device settings does not apply to erasing.
    run_ = &run;
    DiscPass(discPassServices(s_), {kPage, 0, true, true}, *this, run).run(s_.recorders.inUse);
    run_ = nullptr;
}

void EraseAction::prepareDrive() {
    s_.engine.clearAll();
    s_.engine.setBurnProof(-1);
    s_.engine.setPerformOpc(-1);
}

core::DiscRecord EraseAction::begin(const core::Recorder& /*recorder*/) {
    core::DiscRecord record;
    record.action = s_.view.quickEraseSelected() ? core::kActionQuickErase : core::kActionFullErase;
    // Each disc opens a new step, which the completion callback of its erase ends.
    run_->startStep();
    return record;
}

DiscOutcome EraseAction::process(const core::Recorder& /*recorder*/, core::DiscRecord record) {
    Engine& engine = s_.engine;
    const bool quick = record.action == core::kActionQuickErase;
    DiscOutcome outcome;
    // The low byte is the media code of EngineCodes; 0 (kNone) gives an Unknown, failed row.
    const int type = engine.discIs() & 0xFF;
    if (type == 0) {
        record.discType = QStringLiteral("Unknown");
        record.note = QStringLiteral("Error: Unknown disc type.");
        outcome.failed = true;
    } else if (engine.erasable() == 0) {
        record.discType = discTypeName(type);
        record.note = QStringLiteral("Error: Disc is not erasable.");
        outcome.failed = true;
    } else {
        record.discType = discTypeName(type) + discCapacityLabel(engine, type, true);
        s_.eventLog.logEvent(QStringLiteral("Disc type:  ") + record.discType);
        // With skip-blank ticked in the prompt, a blank disc gets a note but is neither erased nor
        // failed.
        if (s_.shell.skipBlankDiscs && isDiscBlank(engine, type)) {
            record.note = QStringLiteral("Skip blank disc.");
        } else {
            s_.eventLog.logEvent(quick ? QStringLiteral("Start quick erasing disc...")
                                       : QStringLiteral("Start full erasing disc..."));
            // The medium stays locked from here until after the erase has ended or failed to
            // start.
            engine.lockMedium();
            s_.shell.eraseInProgress = true;
            if (!startEraseDisc(engine, quick)) {
                record.note = QStringLiteral("Failed: Unable to erase disc.");
                outcome.failed = true;
            } else if (waitForOperationDone(*run_, s_.pump) != core::StepEnd::Succeeded) {
                record.note = QStringLiteral("Error: ") + driveErrorText(engine);
                outcome.failed = true;
            } else {
                record.note = QStringLiteral("Success.");
            }
            s_.shell.eraseInProgress = false;
            // Harmless before the idle wait: the erase sends nothing after its callback.
            engine.unlockMedium();
        }
    }
    // Every branch, even a refused disc, waits for idle, so the next drive is not selected while
    // engine threads finish.
    waitForEngineIdle(engine, s_.pump);
    outcome.record = std::move(record);
    return outcome;
}

void EraseAction::ejected() {
    core::playCompletionSound(s_.context, s_.sound);
}

} // namespace drives
