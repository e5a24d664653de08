#pragma once

namespace job {

// How a planner run ended. The run flags say the same to the waiting window: only Complete
// leaves a plan to back up.
enum class PlanOutcome {
    Complete,        // OperationDone; the plan is ready
    NothingToBackUp, // OperationDone; no rows
    Stopped,         // Stop pressed or answered (OperationDone where the run sets it)
    RowLimit,        // the 1,000,000th entry: OperationDone and LimitExceeded
    DiscLimit,       // a 101st disc: StopRequested and LimitExceeded
    IndexFailed,     // the kept index could not be written: StopRequested and LimitExceeded
};

} // namespace job
