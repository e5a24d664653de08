#pragma once
// What the phases of one disc-plan run share.

#include "job/plan/PlanConstants.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanNotices.h"
#include "job/plan/PlanSettings.h"
#include "job/plan/PlannerHost.h"
#include "job/plan/ScanMode.h"

#include <cstdint>

namespace job {

struct PlanContext {
    PlanContext(const PlanJob& job, const PlanSettings& settings, const PlannerHost& host,
                ScanMode mode)
        : job(job), settings(settings), host(host), mode(mode), notices(host, mode),
          capacity(discCapacity(job.discType)), usableCapacity(capacity - settings.discReserve),
          splitOn(job.splitAndSpan) {}

    const PlanJob& job;
    const PlanSettings& settings;
    const PlannerHost& host;
    ScanMode mode;
    PlanNotices notices;
    std::int64_t capacity;       // C: the disc type's planned capacity
    std::int64_t usableCapacity; // Cu: what a file can have of an empty disc
    bool splitOn;                // split and span; "Split All" switches it on
    int shortNameCounter = 0;    // numbers the shortened names of the run
};

} // namespace job
