// The restore's discs take a loose find only for the one name of the index that owns its key:
// over the libFuzzer target's seeds, crafted pairs of an index and a disc whose names differ in
// letter case, trailing dots or a version suffix, with and without Joliet names.

#include "LooseFindPromise.h"

#include "tests/support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace {

// Each seed keeps the promise and meets both answers: a loose find taken for the one name of
// its key, and one refused where another name of the index comes to the key.
TEST(LooseFind, TheSeedsKeepThePromiseAndMeetBothAnswers) {
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("restore/fuzz/seeds/loose")) {
        SCOPED_TRACE(name);
        const restoretest::LooseFindCheck check = restoretest::checkLooseFindPair(bytes);
        EXPECT_EQ(check.broken, QString());
        EXPECT_GT(check.taken, 0);
        EXPECT_GT(check.refused, 0);
    }
}

// Discs that answer every loose find, as the restore would without its guard: the promise
// breaks on each seed.
TEST(LooseFind, WithoutTheGuardEachSeedBreaksThePromise) {
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("restore/fuzz/seeds/loose")) {
        SCOPED_TRACE(name);
        restoretest::LooseFindRun run(restoretest::looseFindPair(bytes));
        const restoretest::LooseFindCheck check =
            restoretest::checkLooseFinds(run.tree, run.disc, run.disc);
        EXPECT_TRUE(check.broken.contains(QStringLiteral("is taken, another name")))
            << check.broken.toStdString();
    }
}

} // namespace
