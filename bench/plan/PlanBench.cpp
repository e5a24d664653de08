// Benchmark of the planner, run by hand on a release build:
//   plan_bench [parent-folder]
// 1. plans 999,999 synthetic entries (in-memory lister, index writer stubbed);
// 2. the same at 200,000 and 800,000 entries, for the scaling ratio;
// 3. writes the real backup index of the 999,999-entry plan;
// 4. collects a generated tree of 200,000 files, plainly and as a differential backup (every
//    file asked of a real archive store), and compares with find(1) on the same tree. The tree
//    is made in a fresh private folder under parent-folder ($TMPDIR or /tmp by default) and
//    removed at the end.
// It first times writing 256 MiB of fresh memory: the plan of a million rows lives in about
// that much, so on a machine where first touches are slow the planner is too.

#include "Measure.h"
#include "QuietHost.h"
#include "StubIndexWriter.h"
#include "SyntheticJob.h"
#include "SyntheticLister.h"
#include "core/files/ArchiveState.h"
#include "job/CorePlanHost.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/BackupPlanner.h"
#include "job/plan/DiskLister.h"
#include "job/plan/SourceCollector.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Plans `rows` rows (the folder item's own row and its listed entries).
double planSynthetic(long rows, std::string& note, job::DiscPlan& plan) {
    bench::QuietHost host;
    bench::SyntheticLister lister(rows - 1);
    bench::StubIndexWriter writer(30'000'000);
    const job::PlanJob job = bench::syntheticJob();
    const job::PlanSettings settings = bench::benchSettings("/nonexistent");
    const auto start = Clock::now();
    job::PlanResult result =
        job::BackupPlanner(lister, writer, host.host).run(job, settings, job::ScanMode::Backup);
    const double seconds = since(start);
    const job::PlanOutcome outcome = result.outcome;
    plan = std::move(result.plan);
    char text[200];
    std::snprintf(text, sizeof text, "outcome %d, %zu plan rows, %d discs, %d split files, %.1f GB",
                  static_cast<int>(outcome), plan.rows.size(), plan.discCount, plan.splitSources,
                  static_cast<double>(lister.totalBytes()) / 1e9);
    note = text;
    return seconds;
}

void print(const char* what, const bench::Measurement& m) {
    std::printf("%-44s %8.3f s  %8.1f MiB peak  %s%s\n", what, m.seconds,
                static_cast<double>(m.peakKiB) / 1024.0, m.ok ? "" : "FAILED ", m.note.c_str());
}

// Writes `files` files of a few bytes into a tree of folders of 100 files each.
void makeTree(const std::string& root, long files) {
    for (long i = 0; i < files; ++i) {
        const long folder = i / 100;
        const std::string dir =
            root + "/g" + std::to_string(folder / 100) + "/f" + std::to_string(folder);
        if (i % 100 == 0)
            std::filesystem::create_directories(dir);
        std::ofstream(dir + "/file" + std::to_string(i) + ".txt") << i;
    }
}

double timeFind(const std::string& root) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execlp("find", "find", root.c_str(), "-printf", "%s %T@ %p\n", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return since(start);
}

// Collects `root`; a differential collection asks the archive store in `store` about every
// file (an empty store: every file is to be backed up).
double collectOnce(const std::string& root, const std::string& store, std::string& note) {
    bench::QuietHost quiet;
    std::optional<core::ArchiveState> archive;
    std::optional<job::StoreArchiveAttributes> attributes;
    job::PlanJob job = bench::syntheticJob();
    if (!store.empty()) {
        archive.emplace(QString::fromStdString(store));
        attributes.emplace(*archive);
        job.differential = true;
    }
    job::ArchiveAttributes& asked = attributes ? static_cast<job::ArchiveAttributes&>(*attributes)
                                               : static_cast<job::ArchiveAttributes&>(quiet);
    const job::PlannerHost host{quiet, quiet, quiet, quiet, quiet, asked};
    job::DiskLister lister;
    job.items = {{root, true}};
    const job::PlanSettings settings = bench::benchSettings("/nonexistent");
    job::CollectedSources collected;
    job::SourceCollector collector(lister, host, job::ScanMode::Backup);
    const auto start = Clock::now();
    collector.collect(job, settings, std::time(nullptr), collected);
    const double seconds = since(start);
    note = std::to_string(collected.rows.size()) + " rows";
    return seconds;
}

// Collects `root` twice in this process and answers the time of the second: the first also
// pays for the fresh memory its rows take (see the first-touch reference), the second finds
// the memory the first gave back.
double timeCollection(const std::string& root, const std::string& store, std::string& note) {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::string rows;
    const double first = collectOnce(root, store, rows);
    const double second = collectOnce(root, store, rows);
    char text[120];
    std::snprintf(text, sizeof text, "%s; first in a fresh process %.3f s", rows.c_str(), first);
    note = text;
    return second;
}

// The best of three collections of `root`, each in a child process of its own.
bench::Measurement bestCollection(const std::string& root, const std::string& store) {
    bench::Measurement best;
    best.seconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        const bench::Measurement m = bench::measureInChild(
            [&](std::string& note) { return timeCollection(root, store, note); });
        if (m.seconds < best.seconds)
            best = m;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string parent = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    std::string benchFolder = parent + "/plan-bench-XXXXXX";
    if (mkdtemp(benchFolder.data()) == nullptr) {
        std::perror("plan_bench: no private folder");
        return 1;
    }
    // The planner lists an item by its full path only, and the parent folder may be relative.
    const std::string treeRoot = std::filesystem::absolute(benchFolder + "/tree").string();

    const bench::Measurement touch = bench::measureInChild([](std::string& note) {
        constexpr std::size_t kBytes = 256u << 20;
        const auto start = Clock::now();
        std::vector<char> memory(kBytes, 1);
        note = std::to_string(static_cast<int>(memory[kBytes / 2]));
        return since(start);
    });
    print("first touch of 256 MiB (machine reference)", touch);

    const bench::Measurement full = bench::measureInChild([](std::string& note) {
        job::DiscPlan plan;
        return planSynthetic(999'999, note, plan);
    });
    print("plan 999,999 entries (index stubbed)", full);
    std::printf("%-44s %8.2f (at most 1.0)\n", "ratio plan 999,999 / first touch",
                full.seconds / touch.seconds);
    std::printf("%-44s %8.1f MiB (at most 250)\n", "peak memory of the plan (VmHWM)",
                static_cast<double>(full.peakKiB) / 1024.0);

    const bench::Measurement small = bench::measureInChild([](std::string& note) {
        job::DiscPlan plan;
        return planSynthetic(200'000, note, plan);
    });
    print("plan 200,000 entries", small);
    const bench::Measurement large = bench::measureInChild([](std::string& note) {
        job::DiscPlan plan;
        return planSynthetic(800'000, note, plan);
    });
    print("plan 800,000 entries", large);
    std::printf("%-44s %8.2f\n", "scaling time(800k)/time(200k)", large.seconds / small.seconds);

    const bench::Measurement index = bench::measureInChild([](std::string& note) {
        job::DiscPlan plan;
        std::string planNote;
        planSynthetic(999'999, planNote, plan);
        char folder[] = "/tmp/plan-bench-work-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return 0.0;
        const job::IndexNames names =
            job::IndexNames::make("Bench", plan.backupTime, false, folder);
        const job::IndexHeaderRow header{
            "Bench",           plan.totalFileCount, plan.totalBytes, 0,
            plan.splitSources, plan.pieces,         plan.entries,    plan.discCount};
        job::BackupIndexWriter writer;
        const std::string password = "QX5RTM";
        const auto start = Clock::now();
        const job::IndexWriteResult result =
            writer.write({names, std::span<const job::PlanRow>(plan.rows).subspan(1), &header,
                          password, nullptr});
        const double seconds = since(start);
        note = std::string(result.complete ? "" : "INCOMPLETE ") + "archive of " +
               std::to_string(result.size / 1'000'000) + " MB" +
               (result.compressed ? "" : " (not compressed)");
        writer.deleteTempFiles(names);
        std::filesystem::remove_all(folder);
        return seconds;
    });
    print("write the index of 999,999 entries", index);

    std::printf("making a tree of 200,000 files in %s ...\n", treeRoot.c_str());
    makeTree(treeRoot, 200'000);
    timeFind(treeRoot); // warm the caches for all
    double findBest = 1e9;
    for (int round = 0; round < 3; ++round)
        findBest = std::min(findBest, timeFind(treeRoot));
    const bench::Measurement collect = bestCollection(treeRoot, "");
    const bench::Measurement differential =
        bestCollection(treeRoot, benchFolder + "/ArchiveState.db");
    print("collect the tree of 200,000 files", collect);
    print("the same, differential (archive store)", differential);
    std::printf("%-44s %8.3f s\n", "find -printf on the same tree", findBest);
    std::printf("%-44s %8.2f\n", "ratio collection / find", collect.seconds / findBest);
    std::printf("%-44s %8.2f (at most 1.2)\n", "ratio differential collection / find",
                differential.seconds / findBest);
    std::filesystem::remove_all(benchFolder);
    return 0;
}
