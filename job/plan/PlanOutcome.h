#pragma once

namespace job {

// How a planner run ended: the plan, or why there is none.
enum class PlanOutcome {
    Complete,        // the plan is ready
    NothingToBackUp, // no rows
    Stopped,         // Stop pressed, or Stop answered in a prompt of the run
    RowLimit,        // the 1,000,000th entry: the rows collected so far
    DiscLimit,       // a 101st disc
    IndexFailed,     // the kept index could not be written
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
