#pragma once
// Checks the promises a finished plan makes to the disc writer, the estimate and the restore.

#include "job/plan/DiscPlan.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanSettings.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace jobtest {

struct CheckedPlan {
    const job::DiscPlan& plan;
    const job::PlanJob& job;
    const job::PlanSettings& settings;
    // Every source file the plan must hold, with its size.
    std::map<std::string, std::int64_t> sources;
    bool pruned = false; // empty folders were pruned, so removed rows still count on discs
    const std::string* finalIndexText = nullptr; // the final index, when one was written
};

// Every broken promise, described; empty for a sound plan.
std::vector<std::string> checkPlan(const CheckedPlan& checked);

} // namespace jobtest
