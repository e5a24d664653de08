// The disc-boundary cut at its thresholds: the file-size list, the disc-space list, the
// exact room of a disc, and the size of the first part.

#include "PlanRun.h"

#include <gtest/gtest.h>

namespace jobtest {
namespace {

using job::PlanOutcome;
using job::PlanRow;
using job::PlanRowType;

constexpr std::int64_t kIndexSize = 1'000;
// Used on disc 1 after the reserve, the index row and the folder item's own row.
constexpr std::int64_t kUsedBeforeFiles = 16'777'216 + kIndexSize + 4'096 + 4'096;

PlanRun cdJob(std::vector<MemoryEntry> entries) {
    PlanRun run;
    run.job.items = {{"/in/D", true}};
    run.job.discType = 0;
    run.job.splitAndSpan = true;
    run.job.splitFileSizeMiB = 5;
    run.job.splitDiscSpaceMiB = 1;
    run.settings.excludeTopFolder = false;
    run.writer.sizes = {kIndexSize};
    for (MemoryEntry& e : entries)
        e.modified = kTime;
    run.lister.addFolder("/in/D", kTime, std::move(entries));
    return run;
}

std::vector<const PlanRow*> pieces(const job::DiscPlan& plan) {
    std::vector<const PlanRow*> out;
    for (const PlanRow& row : plan.rows) {
        if (row.type == PlanRowType::Piece)
            out.push_back(&row);
    }
    return out;
}

// A filler file brings disc 1 to `used`; then the file "f" of `size` bytes is examined.
struct CutCase {
    const char* what;
    std::int64_t used; // disc 1 used before "f"
    std::int64_t size;
    std::int64_t firstPart; // 0: not cut
};

TEST(PlanBoundaries, CutAtTheThresholdsOfBothLists) {
    constexpr std::int64_t f = 5 * 1'048'576;
    constexpr std::int64_t d = 1 * 1'048'576;
    const auto part = [](std::int64_t used) {
        return (kCd - used - 8'192) / 2'048 * 2'048;
    };
    // Room for the file on a disc holding `used` bytes: S + 4,096 more.
    constexpr std::int64_t used = 600'000'000;
    constexpr std::int64_t room = kCd - used - 4'096;
    const std::vector<CutCase> cases{
        {"exactly the room left: fits whole", used, room, 0},
        {"one byte more: cut", used, room + 1, part(used)},
        {"not above the file-size threshold: next disc", kCd - f - 4'096 + 100, f, 0},
        {"one byte above the threshold: cut", kCd - f - 4'096 + 100, f + 1,
         part(kCd - f - 4'096 + 100)},
        {"disc space left exactly the threshold plus margin: next disc", kCd - d - 8'192,
         f + 1'000'000, 0},
        {"one byte more space left: cut", kCd - d - 8'192 - 1, f + 1'000'000,
         part(kCd - d - 8'192 - 1)},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The filler's own row costs 4,096 bytes.
        const std::int64_t filler = c.used - kUsedBeforeFiles - 4'096;
        PlanRun run = cdJob({{"a", filler}, {"f", c.size}});
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        const auto cut = pieces(run.plan);
        if (c.firstPart == 0) {
            EXPECT_TRUE(cut.empty());
            continue;
        }
        ASSERT_EQ(cut.size(), 2u);
        EXPECT_EQ(cut[0]->size, c.firstPart);
        EXPECT_EQ(cut[0]->startPos, 1);
        EXPECT_EQ(cut[0]->endPos, c.firstPart);
        EXPECT_EQ(cut[0]->disc, 1);
        EXPECT_EQ(cut[1]->startPos, c.firstPart + 1);
        EXPECT_EQ(cut[1]->endPos, c.size);
        EXPECT_EQ(cut[1]->size, c.size - c.firstPart);
        EXPECT_EQ(cut[1]->disc, 2);
        EXPECT_LE(cut[0]->discUsed, kCd);
    }
}

TEST(PlanBoundaries, LastPieceLimitOfTheTwoGigabyteRule) {
    constexpr std::int64_t gib = 1'073'741'824;
    constexpr std::int64_t lastLimit = 1'084'227'584;
    struct Case {
        std::int64_t size;
        std::vector<std::int64_t> pieces;
    };
    const std::vector<Case> cases{
        {gib + lastLimit, {gib, lastLimit}},
        {gib + lastLimit + 1, {gib, gib, lastLimit + 1 - gib}},
        {2 * gib + lastLimit, {gib, gib, lastLimit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size));
        PlanRun run = cdJob({{"big.iso", c.size}});
        run.job.discType = 2; // holds every case whole: no cut at a disc boundary mixes in
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        std::vector<std::int64_t> sizes;
        std::int64_t next = 1;
        for (const PlanRow* p : pieces(run.plan)) {
            sizes.push_back(p->size);
            EXPECT_EQ(p->startPos, next);
            EXPECT_EQ(p->splitNo, static_cast<int>(sizes.size()));
            next = p->endPos + 1;
        }
        EXPECT_EQ(sizes, c.pieces);
        EXPECT_EQ(next, c.size + 1);
    }
}

} // namespace
} // namespace jobtest
