#pragma once
// Everything a planner run needs from the program around it.

#include "job/plan/ArchiveAttributes.h"
#include "job/plan/MessagePrompt.h"
#include "job/plan/PlanEventLog.h"
#include "job/plan/PlanProgress.h"
#include "job/plan/RunFlags.h"
#include "job/plan/SplitPrompt.h"

#include <ctime>
#include <functional>

namespace job {

struct PlannerHost {
    PlanProgress& progress;
    RunFlags& flags;
    PlanEventLog& events;
    MessagePrompt& messages;
    SplitPrompt& splitPrompt;
    ArchiveAttributes& archive;
    std::function<std::time_t()> clock = [] {
        return std::time(nullptr);
    };

    // Lets events through; true when the run must end because Stop was requested.
    bool yieldAndCheckStop() const {
        progress.letEventsThrough();
        return flags.stopRequested();
    }
};

} // namespace job
