/*
 * Runs an action's disc passes. run loops over the recorders and asks the action's DiscStep
 * whether to handle each ready drive. takeDisc then carries one disc through its log lines, the
 * step's processing, the output row, unlock and eject, and the failure count. For each disc, the
 * step's hooks are called in the order begin, process, rowWritten, ejected, endsAfterNote,
 * complete, as far as each is reached, and passesEnded is called once at the end. The shell's
 * driveInUse flag is set while a disc is handled and cleared after every pass.
 */
#include "drives/DiscPass.h"

#include "drives/ActionServices.h"

#include "core/actionlists/ActionGrids.h"
#include "core/grids/EventLog.h"
#include "core/program/RecorderSet.h"
#include "core/records/DiscRecords.h"
#include "core/records/OutputGrid.h"
#include "core/system/Clock.h"
#include "core/system/EventPump.h"
#include "core/texts/DateTexts.h"
#include "drives/Engine.h"

namespace drives {

DiscPassServices discPassServices(const ActionServices& services) {
    return {.shell = services.shell,
            .engine = services.engine,
            .eventLog = services.eventLog,
            .pump = services.pump,
            .grids = services.grids,
            .discRecords = services.discRecords,
            .clock = services.clock};
}

bool DiscPass::stopRequested() const {
    return run_.stopRequested();
}

int DiscPass::run(const core::RecorderSet& recorders) {
    Engine& engine = s_.engine;
    int taken = 0;
    bool end = false;
    while (!end) {
        int used = 0;
        for (const core::Recorder& recorder : recorders) {
            step_.prepareDrive();
            // A recorder the engine cannot select is skipped before the stop check, and a drive
            // that is not ready or whose disc the step refuses is skipped without counting as
            // used.
            if (engine.selectDeviceByLetter(recorder.letter.unicode()) == 0)
                continue;
            end = stopRequested();
            if (end)
                break;
            if (engine.testUnitReady() == 0 || !step_.takes(recorder))
                continue;
            ++used;
            end = takeDisc(recorder) == Next::EndPasses;
            if (end)
                break;
        }
        s_.shell.driveInUse = false;
        taken += used;
        // Another pass runs only if this one took at least one disc and neither a stop, a failed
        // step nor a complete step ends it; for example, a pass taking 2 of 3 drives loops again.
        end = end || used == 0 || stopRequested() || run_.stepFailed() || step_.complete();
    }
    step_.passesEnded(taken);
    s_.shell.driveInUse = false;
    // The engine is cleared only after passesEnded, so the step still sees the drive selected.
    engine.clearAll();
    s_.pump.processEvents();
    return taken;
}

DiscPass::Next DiscPass::takeDisc(const core::Recorder& recorder) {
    const QString drive = recorder.drive();
    s_.eventLog.logEvent(QStringLiteral("Select drive (") + drive + u')' + step_.purpose());
    s_.shell.driveInUse = true;
    s_.eventLog.logEvent(QStringLiteral("Checking disc in drive (") + drive +
                         QStringLiteral(")..."));
    core::DiscRecord record = step_.begin(recorder);
    record.drive = drive;
    // Checked after begin, so a stop during begin leaves the disc unrecorded and not ejected.
    if (stopRequested())
        return Next::EndPasses; // no row for this drive

    DiscOutcome outcome = step_.process(recorder, std::move(record));
    if (!outcome.recorded)
        return Next::EndPasses;
    writeRow(outcome.record);
    // Every disc leaves the drive unlocked, and ejected unless the device settings keep it.
    s_.engine.unlockMedium();
    if (settings_.eject)
        s_.engine.ejectMedium();
    step_.ejected();
    const bool stopped = stopRequested();
    if (!stopped)
        s_.eventLog.logEvent(
            {outcome.failed ? core::EventSeverity::Error : core::EventSeverity::Plain,
             outcome.record.note});
    if (step_.endsAfterNote(stopped))
        return Next::EndPasses;

    // Each recorded disc marks the step as succeeded; reachesMaximum may then overwrite this with
    // ProgramFailed.
    run_.setStepEnd(core::StepEnd::Succeeded);
    if (outcome.failed && !stopped && reachesMaximum())
        return Next::EndPasses;
    if (step_.complete())
        return Next::EndPasses;
    s_.shell.driveInUse = false;
    return stopRequested() ? Next::EndPasses : Next::NextDrive;
}

void DiscPass::writeRow(core::DiscRecord& record) {
    record.outputTime = core::recordTimeText(s_.clock.now());
    core::OutputGrid& output = s_.grids.output(settings_.page);
    const int row = output.append(record);
    output.showCell(row, 0);
    step_.rowWritten(row, record);
    // The disc record is kept after the row is written and after rowWritten, because it is taken
    // from the output grid's row.
    if (settings_.keepDiscRecords)
        s_.discRecords.appendDiscRecord(output, row);
}

bool DiscPass::reachesMaximum() {
    const int failedDiscs = run_.countFailedDisc();
    // Only an exact match ends the action, so with maximum 2 the second failed disc stops it, and
    // a maximum of 0 or less never does. The count still rises for every failed disc that was not
    // stopped.
    if (settings_.maximum <= 0 || failedDiscs != settings_.maximum)
        return false;
    s_.eventLog.logEvent(
        core::EventLine::error(QStringLiteral("Action stop: Disc burning error counted ") +
                               QString::number(failedDiscs) + u'.'));
    run_.setStepEnd(core::StepEnd::ProgramFailed);
    return true;
}

} // namespace drives
