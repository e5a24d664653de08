// The plan checker over many random jobs: every disc type, file system, threshold, answer
// to the split-or-skip prompt, tree shape and listing order.

#include "PlanChecker.h"
#include "PlanRun.h"

#include <gtest/gtest.h>

#include <random>

namespace jobtest {
namespace {

using job::PlanOutcome;
using job::SplitAnswer;

// Modification times of the random entries are this plus a depth or a child index.
constexpr std::time_t kBase = 1'200'000'000;

// Builds one random job into a PlanRun and records in sources each file, by path with its size,
// that a complete plan is expected to hold. Every choice is drawn from rng_ in a fixed order, so a
// seed always rebuilds the same job.
class RandomJob {
public:
    explicit RandomJob(std::uint64_t seed) : rng_(seed) {}

    // The host's answer function captures this object, so it must outlive the run that follows.
    void build(PlanRun& run) {
        job::PlanJob& job = run.job;
        // Repeats weight the draw: 0 and 1 each come a third of the time, 2 and 7 a sixth each.
        job.discType = pick({0, 0, 1, 1, 2, 7});
        job.fileSystem =
            chance(0.3) ? job::FileSystemChoice::Udf150 : job::FileSystemChoice::Joliet;
        job.splitAndSpan = chance(0.5);
        job.splitFileSizeMiB = job::kSplitFileSizeMiB[below(job::kSplitFileSizeMiB.size())];
        job.splitDiscSpaceMiB = job::kSplitDiscSpaceMiB[below(job::kSplitDiscSpaceMiB.size())];
        job.burnBackupIndex = chance(0.6);
        job.differential = chance(0.2);
        run.settings.excludeEmptyFolder = chance(0.6);
        run.settings.excludeTopFolder = chance(0.5);
        // Handed to the checker; set when a differential job or the empty-folder exclusion is on.
        pruned = job.differential || run.settings.excludeEmptyFolder;
        if (chance(0.2)) {
            job.burnMendloft = true;
            run.settings.installerPath = "/opt/bin/_Mendloft_Installer.exe";
            run.lister.addFile("/opt/bin", "_Mendloft_Installer.exe", 2'000'000, kBase);
        }
        // At most 40 discs of data: even files that each need a disc of their own fit 100.
        budget_ = static_cast<std::int64_t>(job::discCapacity(job.discType)) * 40;

        // One to three folder items, each under its own "/sN" root, so their sources never share a
        // path even when the top names repeat.
        const int folderItems = 1 + static_cast<int>(below(3));
        for (int k = 0; k < folderItems; ++k) {
            const std::string path = "/s" + std::to_string(k) + "/" + pick(topNames());
            std::vector<MemoryEntry> entries;
            // Entry names join levels with a backslash and a folder entry ends with one; the
            // postOrder chance lists a folder after its contents.
            tree(entries, "", 0, chance(0.25));
            for (const MemoryEntry& e : entries) {
                // Folder entries are not sources; a file's backslashes become slashes for its
                // expected path.
                if (!e.name.ends_with('\\'))
                    addSource(run, path + "/" + slashed(e.name), e.size);
            }
            run.lister.addFolder(path, kBase, std::move(entries));
            job.items.push_back({path, chance(0.9)});
        }
        // Zero to two single-file items, each in its own "/fN" folder.
        const int fileItems = static_cast<int>(below(3));
        for (int k = 0; k < fileItems; ++k) {
            const std::string folder = "/f" + std::to_string(k);
            const std::string name = pick(topNames()) + (chance(0.5) ? ".bin" : "");
            const std::int64_t size = fileSize();
            run.lister.addFile(folder, name, size, kBase);
            job.items.push_back({folder + "/" + name, false});
            addSource(run, folder + "/" + name, size);
        }
        // Folder items without subfolders list only their first level.
        for (const job::PlanJobItem& item : job.items) {
            if (item.includeSubfolders)
                continue;
            for (auto it = sources.begin(); it != sources.end();) {
                // A source counts as below when another slash follows the item's path. For item
                // "/s0/Data", "/s0/Data/a.txt" stays while "/s0/Data/c/a.txt" is removed. A file
                // item has nothing below it, so the loop removes nothing for it.
                const bool below =
                    it->first.starts_with(item.sourcePath + "/") &&
                    it->first.find('/', item.sourcePath.size() + 1) != std::string::npos;
                it = below ? sources.erase(it) : std::next(it);
            }
        }
        // Draws per question: 2% Stop, 28% SkipIt, which also drops the file from the expected
        // sources, 6% SplitAll and 64% SplitIt.
        run.host.answerFor = [this](const job::SplitQuestion& q) {
            const double r = uniform();
            if (r < 0.02)
                return SplitAnswer::Stop;
            if (r < 0.30) {
                sources.erase(q.sourcePath);
                return SplitAnswer::SkipIt;
            }
            return r < 0.36 ? SplitAnswer::SplitAll : SplitAnswer::SplitIt;
        };
    }

    std::map<std::string, std::int64_t> sources;
    bool pruned = false;

private:
    // Names that differ only in case, one with a non-ASCII letter and one of 112 characters.
    static std::vector<std::string> topNames() {
        return {"Data", "DATA", "data", "Media", "Photos", "Ärger", std::string(112, 'T')};
    }
    static std::vector<std::string> innerNames() {
        return {"a.txt",
                "A.TXT",
                "b.bin",
                "c",
                "Readme",
                "README",
                "x.iso",
                "Übung.doc",
                std::string(101, 'p') + ".iso",
                std::string(120, 'L'),
                std::string(60, 'M') + std::string(60, 'N')};
    }
    static std::string slashed(std::string name) {
        for (char& c : name) {
            if (c == '\\')
                c = '/';
        }
        return name;
    }

    // In a differential job three files in ten are reported unchanged by the host and are not
    // expected in the plan.
    void addSource(PlanRun& run, const std::string& path, std::int64_t size) {
        if (run.job.differential && chance(0.3)) {
            run.host.unchangedFiles.insert(path);
            return;
        }
        sources[path] = size;
    }

    // Each folder gets up to 7 children at the top and up to 4 below, with folders nested at most
    // three levels. A new child is started only while fewer than 60 entries exist.
    void tree(std::vector<MemoryEntry>& out, const std::string& prefix, int depth, bool postOrder) {
        const int children = static_cast<int>(below(depth == 0 ? 8 : 5));
        std::set<std::string> used;
        for (int c = 0; c < children && out.size() < 60; ++c) {
            std::string name = pick(innerNames());
            if (!used.insert(name).second)
                continue; // one directory holds each exact name once
            if (depth < 3 && chance(0.3)) {
                const std::string folder = prefix + name + "\\";
                if (!postOrder)
                    out.push_back({folder, 0, kBase + depth});
                tree(out, folder, depth + 1, postOrder);
                if (postOrder)
                    out.push_back({folder, 0, kBase + depth});
            } else {
                out.push_back({prefix + name, fileSize(), kBase + c});
            }
        }
    }

    // Size bands by draw: 55% under 200,000 bytes, 20% from 1 MB, 13% from 100 MB, 9% from 1.2 GB
    // and 3% from 3.5 GB. One size in twenty is then replaced by a boundary value.
    std::int64_t fileSize() {
        const double r = uniform();
        std::int64_t size;
        if (r < 0.55)
            size = static_cast<std::int64_t>(below(200'000));
        else if (r < 0.75)
            size = 1'000'000 + static_cast<std::int64_t>(below(100'000'000));
        else if (r < 0.88)
            size = 100'000'000 + static_cast<std::int64_t>(below(1'100'000'000));
        else if (r < 0.97)
            size = 1'200'000'000 + static_cast<std::int64_t>(below(2'400'000'000));
        else
            size = 3'500'000'000 + static_cast<std::int64_t>(below(6'000'000'000));
        if (chance(0.05))
            size = pick<std::int64_t>({job::kMaxIsoFileSize, job::kMaxIsoFileSize + 1,
                                       job::kFourGiB, job::kFourGiB - 1, 720'183'296 - 16'781'312});
        // Clamping to the remaining budget means that once 40 discs of data are drawn, every later
        // file has size 0.
        size = std::min(size, budget_);
        budget_ -= size;
        return size;
    }

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    bool chance(double p) { return uniform() < p; }
    // Uniform over 0 to n - 1.
    std::uint64_t below(std::uint64_t n) {
        return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_);
    }
    template <typename T>
    T pick(const std::vector<T>& values) {
        return values[below(values.size())];
    }
    int pick(std::initializer_list<int> values) {
        return *(values.begin() + static_cast<std::ptrdiff_t>(below(values.size())));
    }

    std::mt19937_64 rng_;
    std::int64_t budget_ = 0;
};

// Each of 2000 seeds builds and plans its own job and checks the outcome it gets.
TEST(RandomPlans, EveryPlanKeepsItsPromises) {
    constexpr int kRuns = 2000;
    int complete = 0;
    for (int seed = 1; seed <= kRuns; ++seed) {
        PlanRun run;
        RandomJob random(static_cast<std::uint64_t>(seed));
        random.build(run);
        const PlanOutcome outcome = run.run();
        SCOPED_TRACE("seed " + std::to_string(seed));
        switch (outcome) {
        case PlanOutcome::Complete: {
            ++complete;
            ASSERT_FALSE(run.host.stop);
            // When the plan puts its index on disc, the writer's last text is handed to the
            // checker as the final index.
            const std::string* finalText =
                run.plan.indexOnDisc ? &run.writer.writes.back() : nullptr;
            const CheckedPlan checked{run.plan,       run.job,       run.settings,
                                      random.sources, random.pruned, finalText};
            const std::vector<std::string> failures = checkPlan(checked);
            // Comparing with an empty vector prints every failure the checker found.
            ASSERT_EQ(failures, std::vector<std::string>{});
            break;
        }
        case PlanOutcome::Stopped:
            // Only the prompt's Stop ends these runs: an empty plan, no Stop pressed.
            ASSERT_FALSE(run.host.stop);
            ASSERT_FALSE(run.host.questions.empty());
            ASSERT_TRUE(run.plan.rows.empty());
            break;
        case PlanOutcome::NothingToBackUp:
            // Only a job with no expected source may have nothing to back up.
            ASSERT_TRUE(random.sources.empty());
            break;
        case PlanOutcome::DiscLimit: // the jobs hold at most 40 discs of data
        case PlanOutcome::RowLimit:
        case PlanOutcome::IndexFailed:
            FAIL() << "unexpected outcome";
        }
    }
    // More than 1,500 of the 2,000 runs must complete, so the checker sees most of the plans.
    EXPECT_GT(complete, kRuns * 3 / 4);
}

} // namespace
} // namespace jobtest
