#pragma once
// The job and settings the planner benchmarks plan: one folder item of synthetic entries,
// split and span on DVDs, the index in a work folder that is never written.

#include "job/plan/PlanJob.h"
#include "job/plan/PlanSettings.h"

#include <string>

namespace bench {

inline job::PlanJob syntheticJob() {
    job::PlanJob job;
    job.jobName = "Bench";
    job.items = {{"/synthetic", true}};
    job.discType = 1;
    job.splitAndSpan = true;
    return job;
}

inline job::PlanSettings benchSettings(const std::string& workFolder) {
    job::PlanSettings settings;
    settings.excludeTopFolder = false;
    settings.workFolder = workFolder;
    settings.archivePassword = "QX5RTM";
    return settings;
}

} // namespace bench
