#pragma once
// The large-file question of a job that does not split: each file that cannot go onto a disc
// whole, or is larger than 2 GB, is asked about in the split-or-skip prompt.

#include "job/plan/PlanContext.h"
#include "job/plan/PlanRow.h"

#include <vector>

namespace job {

class LargeFileCheck {
public:
    explicit LargeFileCheck(PlanContext& context) : context_(context) {}

    // False when the user chose Stop: the rows are emptied. Skipped files leave the rows and
    // totalBytes.
    bool run(std::vector<PlanRow>& rows, std::int64_t& totalBytes);

private:
    std::string questionFor(const PlanRow& row) const;

    PlanContext& context_;
};

} // namespace job
