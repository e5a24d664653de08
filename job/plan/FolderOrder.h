#pragma once
// Puts every nested folder row in front of the rows inside it, for listings that report a
// folder after its contents. A pre-order listing passes through unchanged.

#include "job/plan/PlanContext.h"
#include "job/plan/PlanRow.h"

#include <vector>

namespace job {

class FolderOrder {
public:
    explicit FolderOrder(PlanContext& context) : context_(context) {}

    // False when Stop was requested (the run ends).
    bool run(std::vector<PlanRow>& rows);

private:
    PlanContext& context_;
};

} // namespace job
