#pragma once
// scanFiles: one planner run over the job on the backup page, into the plan the job module
// keeps for the estimate and the disc writer. It runs inside the add-data window, which is
// its progress and whose run it ends; its events, messages and stop are the program's. A
// differential scan that finds the archive-state store damaged runs again without it, and
// the damage is said once the window has closed.

#include "job/plan/PlanOutcome.h"
#include "job/plan/ScanMode.h"

#include <functional>

namespace core {
class ActionRun;
class ArchiveState;
class EventLog;
class MessagePrompt;
class ProgramContext;
} // namespace core

namespace job {

class BackupJob;
class PlanProgress;
class SplitPrompt;
struct DiscPlan;
struct PlanJob;

struct PlanScanServices {
    const core::ProgramContext& context;
    core::ActionRun& run; // the add-data window's
    core::MessagePrompt& prompt;
    core::EventLog& events;
    SplitPrompt& splitPrompt;
    // The archive-state store, once the program has opened it.
    std::function<core::ArchiveState*()> archive;
};

class PlanScan {
public:
    PlanScan(const PlanScanServices& services, const BackupJob& job, DiscPlan& plan)
        : services_(services), job_(job), plan_(plan) {}

    // mode: Estimate for the estimate, Backup to collect a backup.
    PlanOutcome scanFiles(ScanMode mode, PlanProgress& progress);

private:
    // One planner run into the plan; `store` null: every file counts as changed.
    PlanOutcome planOnce(const PlanJob& planJob, ScanMode mode, PlanProgress& progress,
                         core::ArchiveState* store);

    PlanScanServices services_;
    const BackupJob& job_;
    DiscPlan& plan_;
};

} // namespace job
