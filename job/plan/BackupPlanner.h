#pragma once
// One planner run (the scan of a backup or an estimate): names the index, collects the job's
// sources and makes the disc plan, talking to the program only through the host.

#include "job/plan/DiscPlan.h"
#include "job/plan/IndexWriter.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanOutcome.h"
#include "job/plan/PlanSettings.h"
#include "job/plan/PlannerHost.h"
#include "job/plan/ScanMode.h"
#include "job/plan/SourceLister.h"

namespace job {

class BackupPlanner {
public:
    BackupPlanner(SourceLister& lister, IndexWriter& indexWriter, const PlannerHost& host)
        : lister_(lister), indexWriter_(indexWriter), host_(host) {}

    // Replaces `plan` with the plan of `job`. The caller clears StopRequested first and
    // gives a host whose limit is not reached; the flags tell the waiting window when the
    // run is over.
    // `mode` is Backup or Estimate.
    PlanOutcome run(const PlanJob& job, const PlanSettings& settings, ScanMode mode,
                    DiscPlan& plan);

private:
    SourceLister& lister_;
    IndexWriter& indexWriter_;
    const PlannerHost& host_;
};

} // namespace job
