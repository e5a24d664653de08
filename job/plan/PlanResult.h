#pragma once
// What a planner run hands back: how it ended and the plan it leaves. The caller keeps the
// plan where it keeps its plan; the rows move with it.

#include "job/plan/DiscPlan.h"
#include "job/plan/PlanOutcome.h"

namespace job {

struct PlanResult {
    PlanOutcome outcome = PlanOutcome::Stopped;
    // Holds the run's index names and backup time whatever the outcome; its rows are as
    // PlanOutcome and the planner entry points describe them.
    DiscPlan plan;
};

} // namespace job
