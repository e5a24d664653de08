#pragma once
// Removes folder rows with nothing after them on their disc, bottom up, so nested empty
// folders go in one pass. A folder whose contents all start on the next disc is listed there:
// the repeated folder of the same name at the top of that disc takes its place.

#include "job/plan/PlanProgress.h"
#include "job/plan/PlanRow.h"

#include <vector>

namespace job {

class EmptyFolderPruner {
public:
    // Window events are let through every few thousand rows.
    static void prune(std::vector<PlanRow>& rows, PlanProgress& progress);
};

} // namespace job
