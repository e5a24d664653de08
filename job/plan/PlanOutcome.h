#pragma once

namespace job {

// How a planner run ended: the plan, or why there is none. The run also sets the run flags
// the waiting add-data window watches (noted per value).
enum class PlanOutcome {
    Complete,        // the step's done flag; the plan is ready
    NothingToBackUp, // the step's done flag; no rows
    Stopped,         // Stop pressed or answered (the step's done flag where the run sets it)
    RowLimit,        // the 1,000,000th entry: the step's done flag and StopRequested
    DiscLimit,       // a 101st disc: StopRequested
    IndexFailed,     // the kept index could not be written: StopRequested
};

// The run left a plan to report (perhaps with nothing to back up).
constexpr bool leavesPlan(PlanOutcome outcome) {
    return outcome == PlanOutcome::Complete || outcome == PlanOutcome::NothingToBackUp;
}

// The job is beyond what a backup can take: a backup of it is refused until it changes.
constexpr bool overTheLimit(PlanOutcome outcome) {
    return outcome == PlanOutcome::RowLimit || outcome == PlanOutcome::DiscLimit ||
           outcome == PlanOutcome::IndexFailed;
}

} // namespace job
