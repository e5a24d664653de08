#include "job/PlanScan.h"

#include "core/files/ArchiveState.h"
#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/records/ArchiveStateNotice.h"
#include "job/BackupJob.h"
#include "job/CorePlanHost.h"
#include "job/PlanInputs.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/BackupPlanner.h"
#include "job/plan/DiskLister.h"

#include <memory>

namespace job {

namespace {

// Without a store to read (not open yet, unusable, or set aside) no file has a record of a
// backup: every file counts as changed, so a differential plan takes too much rather than too
// little.
class NoArchiveRecords final : public ArchiveAttributes {
public:
    bool hasArchiveAttribute(const std::string&, const base::FileStamp&) override { return true; }
};

} // namespace

PlanOutcome PlanScan::scanFiles(ScanMode mode, PlanProgress& progress) {
    core::ArchiveState* store = services_.archive ? services_.archive() : nullptr;
    const bool storeOpen = store && store->isOpen();
    const PlanJob planJob = toPlanJob(job_.snapshot());
    PlanOutcome outcome = planOnce(planJob, mode, progress, storeOpen ? store : nullptr);
    // A store found damaged during the scan answered part of it before it was set aside: the
    // scan goes again without it, so that the plan takes every file, as its note says.
    if (storeOpen && !store->isOpen() && leavesPlan(outcome))
        outcome = planOnce(planJob, mode, progress, nullptr);
    plan_.archiveStateUnread = planJob.differential && !(store && store->isOpen());
    // The run is over: the waiting add-data window closes.
    services_.run.finishStep(core::StepEnd::Succeeded);
    if (store)
        core::tellArchiveStateDamage(*store, services_.prompt);
    return outcome;
}

PlanOutcome PlanScan::planOnce(const PlanJob& planJob, ScanMode mode, PlanProgress& progress,
                               core::ArchiveState* store) {
    CorePlanEventLog events{services_.events};
    CorePlanMessages messages{services_.prompt};
    ActionRunFlags flags{services_.run};
    std::unique_ptr<ArchiveAttributes> archive;
    if (store)
        archive = std::make_unique<StoreArchiveAttributes>(*store);
    else
        archive = std::make_unique<NoArchiveRecords>();
    const PlannerHost host{progress, flags, events, messages, services_.splitPrompt, *archive};
    DiskLister lister;
    BackupIndexWriter writer;
    // The plan this run replaces goes first: its index files, and its rows before the new
    // ones are collected.
    writer.deleteTempFiles(plan_.names);
    plan_ = DiscPlan{};
    PlanResult result =
        BackupPlanner(lister, writer, host).run(planJob, toPlanSettings(services_.context), mode);
    plan_ = std::move(result.plan);
    return result.outcome;
}

} // namespace job
