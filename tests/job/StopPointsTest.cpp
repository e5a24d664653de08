// Stop at every point where a run lets events through: the run ends there as stopped, the
// final index is never written, and the plan keeps the collected rows or none.

#include "PlanRun.h"

#include <gtest/gtest.h>

namespace jobtest {
namespace {

// A job that passes every phase: a question, a contents-first listing, a long name, the
// 2 GB rule on a Joliet DVD and a cut at a disc boundary.
PlanRun everyPhase() {
    PlanRun run;
    run.job.items = {{"/in/Media", true}, {"/in/x.txt", false}};
    run.job.discType = 1;
    run.lister.addFolder("/in/Media", kTime,
                         {{"a\\big.mkv", 3'000'000'000, kTime},
                          {"a\\", 0, kTime},
                          {std::string(120, 'n') + "\\", 0, kTime},
                          {"c.bin", 2'500'000'000, kTime},
                          {"d.bin", 900'000'000, kTime}});
    run.lister.addFile("/in", "x.txt", 10, kTime);
    return run;
}

TEST(StopPoints, EveryYieldEndsTheRun) {
    PlanRun full = everyPhase();
    ASSERT_EQ(full.run(), job::PlanOutcome::Complete);
    ASSERT_EQ(full.writer.writes.size(), 2u);
    const long yields = full.host.yields;
    ASSERT_GT(yields, 12);
    // The phases the add-data window shows, as they read.
    EXPECT_EQ(full.host.phases,
              (std::vector<std::string>{"Checking large files...", "Sorting and calculating..."}));

    for (long n = 1; n <= yields; ++n) {
        SCOPED_TRACE("stop at yield " + std::to_string(n));
        PlanRun run = everyPhase();
        run.host.stopAtYield = n;
        const job::PlanOutcome outcome = run.run();
        EXPECT_EQ(outcome, job::PlanOutcome::Stopped);
        EXPECT_TRUE(run.host.stop);
        // No header line: the final index is never written after Stop.
        for (const std::string& text : run.writer.writes)
            EXPECT_EQ(text.find("VORKAN2.0"), std::string::npos);
        EXPECT_LE(run.writer.writes.size(), 1u);
        // The rows are the collected ones (a stop while collecting) or none: never rows that
        // a later step had half moved.
        if (run.host.phaseAtStop == 0) {
            for (const job::PlanRow& row : run.plan.rows)
                EXPECT_FALSE(row.name.empty());
        } else {
            EXPECT_TRUE(run.plan.rows.empty());
            EXPECT_EQ(run.plan.discCount, 0);
        }
        EXPECT_LE(run.host.yields, n + 2); // the listing and its item let events through once more
    }
}

} // namespace
} // namespace jobtest
