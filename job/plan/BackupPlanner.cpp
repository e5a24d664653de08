/*
 * Runs one planner pass. It reads the clock once and names the index files. It clears any temp
 * index files under those names and collects the job's sources. It then turns the collector's
 * result into the run's outcome. Only a complete collection goes on to the disc planner, which
 * takes the collected rows together with the partly filled plan.
 */
#include "job/plan/BackupPlanner.h"

#include "job/plan/DiscPlanner.h"
#include "job/plan/SourceCollector.h"

namespace job {

PlanResult BackupPlanner::run(const PlanJob& job, const PlanSettings& settings, ScanMode mode) {
    // One clock reading serves both plan.backupTime and the index names, so they always agree.
    const std::time_t backupTime = host_.clock();
    PlanResult result;
    DiscPlan& plan = result.plan;
    plan.backupTime = backupTime;
    plan.indexOnDisc = job.burnBackupIndex;
    plan.names = IndexNames::make(job.jobName, backupTime, job.differential, settings.workFolder);
    indexWriter_.deleteTempFiles(plan.names);

    CollectedSources collected;
    SourceCollector collector(lister_, host_, mode);
    switch (collector.collect(job, settings, backupTime, collected)) {
    case SourceCollector::Result::NothingToBackUp:
        result.outcome = PlanOutcome::NothingToBackUp;
        return result;
    // Row limit and an early end keep the rows collected so far; a plain Stop keeps none. Both
    // early ends report the outcome Stopped.
    case SourceCollector::Result::RowLimit:
        plan.rows = std::move(collected.rows);
        result.outcome = PlanOutcome::RowLimit;
        return result;
    case SourceCollector::Result::EndedEarly:
        plan.rows = std::move(collected.rows);
        result.outcome = PlanOutcome::Stopped;
        return result;
    case SourceCollector::Result::Stopped:
        result.outcome = PlanOutcome::Stopped;
        return result;
    case SourceCollector::Result::Collected:
        break;
    }
    // The context is built only for a complete collection; the early returns above never need it.
    PlanContext context(job, settings, host_, mode);
    return DiscPlanner(context, indexWriter_, lister_).plan(std::move(collected), std::move(plan));
}

} // namespace job
