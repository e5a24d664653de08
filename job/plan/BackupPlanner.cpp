#include "job/plan/BackupPlanner.h"

#include "job/plan/DiscPlanner.h"
#include "job/plan/SourceCollector.h"

namespace job {

PlanOutcome BackupPlanner::run(const PlanJob& job, const PlanSettings& settings, ScanMode mode,
                               DiscPlan& plan) {
    const std::time_t backupTime = host_.clock();
    indexWriter_.deleteTempFiles(plan.names);
    plan = DiscPlan{};
    plan.backupTime = backupTime;
    plan.IndexOnDisc = job.burnBackupIndex;
    plan.names = IndexNames::make(job.jobName, backupTime, job.differential, settings.workFolder);
    indexWriter_.deleteTempFiles(plan.names);

    CollectedSources collected;
    SourceCollector collector(lister_, host_, mode);
    switch (collector.collect(job, settings, backupTime, collected)) {
    case SourceCollector::Result::NothingToBackUp:
        return PlanOutcome::NothingToBackUp;
    case SourceCollector::Result::EndedEarly:
        plan.rows = std::move(collected.rows);
        return host_.flags.limitExceeded() ? PlanOutcome::RowLimit : PlanOutcome::Stopped;
    case SourceCollector::Result::Stopped:
        return PlanOutcome::Stopped;
    case SourceCollector::Result::Collected:
        break;
    }
    PlanContext context(job, settings, host_, mode);
    return DiscPlanner(context, indexWriter_, lister_).plan(std::move(collected), plan);
}

} // namespace job
