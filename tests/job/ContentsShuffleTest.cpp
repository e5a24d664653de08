/*
 * Tests the shuffle that puts the job's contents into a random order. roundHalfEven turns a scaled
 * draw into a target position. shuffleOrder moves each row in turn to its drawn position and
 * returns the resulting order. ContentsShuffle applies that order to the job, using a RandomSource
 * that the tests either fix with sequence() or take as the repeatable default.
 */
#include "JobTestFixture.h"

#include "job/ContentsShuffle.h"

#include <deque>

namespace job {
namespace {

// Draws from a fixed sequence.
RandomSource sequence(std::deque<double> draws) {
    // The queue is shared so that every copy of the returned function draws from one sequence.
    // Once the queue is empty, each draw gives 0.0.
    auto left = std::make_shared<std::deque<double>>(std::move(draws));
    return [left] {
        const double next = left->empty() ? 0.0 : left->front();
        if (!left->empty())
            left->pop_front();
        return next;
    };
}

// An exact half goes to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Any other
// fraction rounds normally.
TEST(ContentsShuffle, RoundsHalvesToTheEvenNeighbour) {
    const std::vector<std::pair<double, long long>> cases = {
        {0.4, 0}, {0.5, 0}, {0.6, 1}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {3.49, 3}, {0.0, 0},
    };
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

TEST(ContentsShuffle, EachRowInTurnMovesToItsDrawnPosition) {
    // n = 4: draws give k = 3, 0 (no move), 4, 1.
    const std::vector<int> order = shuffleOrder(4, sequence({0.7, 0.1, 0.95, 0.2}));
    // rows a b c d; row 1 (a) to 3: b c a d; row 2 stays; row 3 (a) to 4: b c d a;
    // row 4 (a) to 1: a b c d.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // The draws match roundHalfEven(draw × 4): 0.7 → 3, 0.1 → 0, 0.95 → 4. The last draw, 0.0,
    // gives 0, so row 4 stays put and b c d a remains, which is old indices 1, 2, 3, 0.
    EXPECT_EQ(shuffleOrder(4, sequence({0.7, 0.1, 0.95, 0.0})), (std::vector<int>{1, 2, 3, 0}));
}

TEST(ContentsShuffle, ADrawThatRoundsToZeroNeverMovesARow) {
    // With n = 3, the draws 0.1, 0.1 and 0.16 scale to 0.3, 0.3 and 0.48, which all round to 0.
    EXPECT_EQ(shuffleOrder(3, sequence({0.1, 0.1, 0.16})), (std::vector<int>{0, 1, 2}));
}

// Two default sources give the same draws, each in [0, 1), so a shuffle without an injected source
// repeats from run to run.
TEST(ContentsShuffle, TheDefaultSourceRepeatsFromRunToRun) {
    const RandomSource first = defaultRandomSource();
    const RandomSource second = defaultRandomSource();
    for (int i = 0; i < 5; ++i) {
        const double draw = first();
        EXPECT_EQ(draw, second());
        EXPECT_GE(draw, 0.0);
        EXPECT_LT(draw, 1.0);
    }
}

class ContentsShuffleTest : public JobTest {};

// The draw 0.9 with one row scales to 0.9 and rounds to 1, so the row lands where it was. The job
// is still marked changed, the estimate indicator stays shown and no modal dialog opens.
TEST_F(ContentsShuffleTest, ASingleItemStaysAndTheJobIsMarkedWithoutHidingTheEstimate) {
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("only"), path("only"));
    job.setJobChangedFlag(false);
    job.showEstimateIndicator(true);
    ContentsShuffle(services, job, sequence({0.9})).randomizeContents();
    EXPECT_EQ(job.contents().row(0).nameOnDisc, QStringLiteral("only"));
    EXPECT_TRUE(job.jobChanged());
    EXPECT_TRUE(job.estimateIndicatorShown());
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST_F(ContentsShuffleTest, TheFirstRowBecomesCurrent) {
    for (const char* name : {"a", "b", "c"})
        contentsCommands.appendCreatedItem(ItemKind::File, QString::fromUtf8(name), path(name));
    // 0.9 × 3 = 2.7 rounds to 3, so a moves to the end and gives b c a. The two zero draws move
    // nothing.
    ContentsShuffle(services, job, sequence({0.9, 0.0, 0.0})).randomizeContents();
    QStringList names;
    for (const ContentsRow& row : job.contents().rows())
        names << row.nameOnDisc;
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(job.contents().current(), 0);
    // The test expects the fixture's pump to have run at least once during the shuffle.
    EXPECT_GE(pump.passes(), 1);
}

TEST_F(ContentsShuffleTest, ShufflingTenThousandItemsKeepsEveryItemOnce) {
    std::vector<ContentsRow> rows(10000);
    for (int i = 0; i < 10000; ++i)
        rows[static_cast<std::size_t>(i)].nameOnDisc = QString::number(i);
    job.contents().replaceAll(std::move(rows));
    ContentsShuffle(services, job).randomizeContents();
    std::vector<bool> seen(10000);
    for (const ContentsRow& row : job.contents().rows())
        seen[static_cast<std::size_t>(row.nameOnDisc.toInt())] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10000);
    // The default source is repeatable, so this check gives the same result on every run.
    EXPECT_NE(job.contents().row(0).nameOnDisc, QStringLiteral("0"));
}

} // namespace
} // namespace job
