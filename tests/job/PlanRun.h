#pragma once
// One planner run over a scripted lister, host and in-memory index writer.

#include "FakeHost.h"
#include "MemoryIndexWriter.h"
#include "MemoryLister.h"
#include "job/plan/BackupPlanner.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace jobtest {

// The modification time the tests give their sources, and the room of a CD in bytes.
inline constexpr std::time_t kTime = 1'250'000'000;
inline constexpr std::int64_t kCd = 720'183'296;

// Plans and index stamps are local time; the tests fix it.
inline void useUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

struct PlanRun {
    PlanRun() {
        useUtc();
        settings.workFolder = "/work";
        settings.archivePassword = "QX5RTM";
        job.jobName = "Weekly";
    }

    // Keeps the run's plan in `plan`.
    job::PlanOutcome run(job::ScanMode mode = job::ScanMode::Backup) {
        return keep(job::BackupPlanner(lister, writer, host.host).run(job, settings, mode));
    }
    job::PlanOutcome keep(job::PlanResult result) {
        plan = std::move(result.plan);
        return result.outcome;
    }

    FakeHost host;
    MemoryLister lister;
    MemoryIndexWriter writer;
    job::PlanJob job;
    job::PlanSettings settings;
    job::DiscPlan plan;
};

// `prefix` followed by the number (built by appending: GCC 12 warns falsely about
// "literal" + std::to_string(n) in optimised builds).
inline std::string numbered(std::string_view prefix, long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// One expected plan row: the cells a golden plan fixes.
struct ExpectedRow {
    int flag;
    std::string name;
    std::int64_t size;
    int type;
    int split = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    int disc = 0;
    std::int64_t used = 0;
};

} // namespace jobtest
