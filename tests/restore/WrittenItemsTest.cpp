// What a restore run keeps of the files and folders it wrote: one item per key, the one written
// last; a million items in a few bytes each.

#include "restore/WrittenItems.h"

#include <gtest/gtest.h>

namespace {

using restore::WrittenItems;

TEST(WrittenItems, AKeyNamesTheItemWrittenLastUnderIt) {
    WrittenItems written;
    EXPECT_TRUE(written.empty());
    const std::uint64_t key = WrittenItems::numberKey(7, 100);
    EXPECT_FALSE(written.ownerOf(key));
    written.keep(key, {3, 0});
    EXPECT_EQ(written.ownerOf(key), (WrittenItems::Owner{3, 0}));
    // The file of row 3 went and row 9's file got its number.
    written.keep(key, {9, 0});
    EXPECT_EQ(written.ownerOf(key), (WrittenItems::Owner{9, 0}));
    EXPECT_EQ(written.size(), 1u);
    EXPECT_FALSE(written.ownerOf(WrittenItems::numberKey(8, 100))) << "another volume";
    EXPECT_FALSE(written.ownerOf(WrittenItems::numberKey(7, 101)));
    written.keep(WrittenItems::numberKey(7, 5), {WrittenItems::kRowLimit, 0});
    EXPECT_EQ(written.size(), 1u) << "a row past the limit is not kept";
    written.clear();
    EXPECT_FALSE(written.ownerOf(key));
}

TEST(WrittenItems, AMillionItemsInAFewBytesEach) {
    WrittenItems written;
    constexpr int kItems = 1'000'000;
    for (int row = 1; row <= kItems; ++row)
        written.keep(WrittenItems::numberKey(1, static_cast<ino_t>(row) * 7), {row, row % 3});
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kItems));
    for (int row = 1; row <= kItems; row += 997)
        EXPECT_EQ(written.ownerOf(WrittenItems::numberKey(1, static_cast<ino_t>(row) * 7)),
                  (WrittenItems::Owner{row, row % 3}));
    EXPECT_FALSE(written.ownerOf(WrittenItems::numberKey(1, 3)));
    EXPECT_LE(written.bytes() / kItems, 32u) << written.bytes() << " bytes";
}

} // namespace
