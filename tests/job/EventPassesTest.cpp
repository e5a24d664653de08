// The phases that pass over every row without a call of their own let window events through
// every few thousand rows on a large plan, and not at all on a small one (whose stop points
// stay as they were).

#include "job/plan/EmptyFolderPruner.h"
#include "job/plan/NameCollisions.h"
#include "job/testing/RecordingProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jobtest {
namespace {

using job::PlanRow;
using job::PlanRowType;

// One folder "D\" holding `files` files, all on disc 1.
std::vector<PlanRow> folderOf(std::size_t files) {
    std::vector<PlanRow> rows(files + 1);
    rows[0].name = std::string("D\\");
    rows[0].type = PlanRowType::Folder;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::string name = "D\\f";
        name += std::to_string(i);
        name += ".txt";
        rows[i].name = name;
        rows[i].type = PlanRowType::File;
        rows[i].size = 1;
    }
    for (PlanRow& row : rows)
        row.disc = 1;
    return rows;
}

TEST(EventPasses, LongPhasesLetEventsThroughEveryFewThousandRows) {
    struct Phase {
        const char* name;
        std::function<void(std::vector<PlanRow>&, job::PlanProgress&)> run;
    };
    const std::vector<Phase> phases{
        {"name collisions",
         [](std::vector<PlanRow>& rows, job::PlanProgress& progress) {
             job::NameCollisions::resolve(rows, {"INDEX.ZIP"}, progress);
         }},
        {"empty folder pruning",
         [](std::vector<PlanRow>& rows, job::PlanProgress& progress) {
             job::EmptyFolderPruner::prune(rows, progress);
         }},
    };
    constexpr std::size_t kEvery = job::EventPassPacer::kRowsPerPass;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        std::vector<PlanRow> large = folderOf(5 * kEvery);
        job::RecordingProgress progress;
        phase.run(large, progress);
        EXPECT_GE(progress.passes, 5);
        EXPECT_EQ(large.size(), 5 * kEvery + 1); // nothing was renamed or pruned

        std::vector<PlanRow> small = folderOf(kEvery / 4);
        job::RecordingProgress none;
        phase.run(small, none);
        EXPECT_EQ(none.passes, 0);
    }
}

} // namespace
} // namespace jobtest
