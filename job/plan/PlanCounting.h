#pragma once
// Counting the plan: files, split files, pieces and index entries (before empty folders are
// pruned), and each split source's piece count and first and last disc.

#include "job/plan/DiscPlan.h"

namespace job {

class PlanCounting {
public:
    // rows[0] is the index row and is not counted.
    static void count(DiscPlan& plan);
};

} // namespace job
