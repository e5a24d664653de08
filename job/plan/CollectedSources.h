#pragma once
// The rows the source collection hands to the disc plan.

#include "job/plan/PlanRow.h"

#include <cstdint>
#include <vector>

namespace job {

struct CollectedSources {
    std::vector<PlanRow> rows;
    std::int64_t totalBytes = 0; // bytes of the collected files
    bool omitTopFolder = false;  // the single folder item's own row is row 1 and goes later
};

} // namespace job
