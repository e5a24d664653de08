#pragma once
// One planner run (the scan of a backup or an estimate): names the index, collects the job's
// sources and makes the disc plan, talking to the program only through the host.

#include "job/plan/IndexWriter.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanResult.h"
#include "job/plan/PlanSettings.h"
#include "job/plan/PlannerHost.h"
#include "job/plan/ScanMode.h"
#include "job/plan/SourceLister.h"

namespace job {

class BackupPlanner {
public:
    BackupPlanner(SourceLister& lister, IndexWriter& indexWriter, const PlannerHost& host)
        : lister_(lister), indexWriter_(indexWriter), host_(host) {}

    // The plan of `job` and how the run ended. The caller clears the run's stop request first and
    // deletes the index files of the plan this one replaces. A run that Stop or the row limit
    // ends during the collection keeps the rows collected so far.
    // `mode` is Backup or Estimate.
    PlanResult run(const PlanJob& job, const PlanSettings& settings, ScanMode mode);

private:
    SourceLister& lister_;
    IndexWriter& indexWriter_;
    const PlannerHost& host_;
};

} // namespace job
