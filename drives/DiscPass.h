#pragma once
// The passes an action makes over the discs the user has loaded, shared by the backup, the
// erase and the restore: over the recorders in their order, again while the last pass took a
// disc. Every ready recorder whose disc the action takes gets the action's step, then its
// output row and disc record, is unlocked and ejected, and has its note in the event log.
// Failed discs count against the action's maximum, which ends the action once reached; a stop
// request ends the passes. Each action supplies only its step.

#include "core/program/ActionRun.h"
#include "core/program/ShellState.h"
#include "core/records/DiscRecord.h"

#include <QString>

namespace core {
class ActionGrids;
class Clock;
class DiscRecords;
class EventLog;
class EventPump;
struct Recorder;
class RecorderSet;
} // namespace core

namespace drives {

struct ActionServices;
class Engine;

// What a step did with its disc.
struct DiscOutcome {
    core::DiscRecord record;
    bool failed = false;
    // False when the step left the disc before it had a row (the user stopped the action):
    // the disc is neither recorded nor ejected, and the passes end.
    bool recorded = true;
};

// An action's part of a pass.
class DiscStep {
public:
    virtual ~DiscStep() = default;

    // Before each recorder is selected: the engine's settings for the action.
    virtual void prepareDrive() = 0;
    // Whether the disc in a ready recorder is one the action wants.
    virtual bool takes(const core::Recorder& /*recorder*/) { return true; }
    // What the "Select drive" event line says the recorder is taken for, such as
    // " to burn backup disc #2"; "" for nothing.
    virtual QString purpose() const = 0;
    // The record's fields known before the disc is looked at; the pass names the drive.
    virtual core::DiscRecord begin(const core::Recorder& recorder) = 0;
    // The disc's checks and work, and the record its row takes.
    virtual DiscOutcome process(const core::Recorder& recorder, core::DiscRecord record) = 0;
    // The disc's row is written; its disc record is kept next.
    virtual void rowWritten(int /*row*/, const core::DiscRecord& /*record*/) {}
    // The disc is ejected; its note is logged next.
    virtual void ejected() {}
    // After the disc's note (logged unless `stopped`): true ends the action at once.
    virtual bool endsAfterNote(bool /*stopped*/) { return false; }
    // Whether the action has no disc left to take.
    virtual bool complete() const = 0;
    // The passes ended having taken `taken` discs; the drive is still selected.
    virtual void passesEnded(int /*taken*/) {}
};

struct DiscPassServices {
    core::ShellState& shell; // driveInUse while a disc is taken
    Engine& engine;
    core::EventLog& eventLog;
    core::EventPump& pump;
    core::ActionGrids& grids;
    core::DiscRecords& discRecords;
    const core::Clock& clock;
};

// The pass's share of a drives' action's services.
DiscPassServices discPassServices(const ActionServices& services);

struct DiscPassSettings {
    core::ActionPage page = core::ActionPage::Backup;
    int maximum = 0; // the failed discs that end the action; 0 for no maximum
    bool eject = true;
    bool keepDiscRecords = true;
};

class DiscPass {
public:
    // run: the action's run, whose stop request ends the passes and whose failed-disc count
    // the pass raises.
    DiscPass(const DiscPassServices& services, const DiscPassSettings& settings, DiscStep& step,
             core::ActionRun& run)
        : s_(services), settings_(settings), step_(step), run_(run) {}

    // The passes over `recorders`; the count of discs taken. Afterwards the run's step has
    // succeeded unless the maximum was reached or the step ended the action.
    int run(const core::RecorderSet& recorders);

private:
    enum class Next { NextDrive, EndPasses };

    // One ready recorder's disc, from its first event line to what comes next.
    Next takeDisc(const core::Recorder& recorder);
    void writeRow(core::DiscRecord& record);
    // Counts a failed disc; true when that reaches the maximum.
    bool reachesMaximum();
    // The one place the pass looks at the user's stop request.
    bool stopRequested() const;

    DiscPassServices s_;
    DiscPassSettings settings_;
    DiscStep& step_;
    core::ActionRun& run_;
};

} // namespace drives
