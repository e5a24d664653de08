// Counts as the programs write them: the plural after every count but 1, zero included.

#include "core/texts/FileCountText.h"

#include <gtest/gtest.h>

namespace {

TEST(FileCountText, OneFileIsSingularAndEveryOtherCountPlural) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 files"}, {1, "1 file"}, {2, "2 files"}, {1520, "1520 files"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(core::fileCountText(count).toStdString(), text) << count;
    EXPECT_EQ(core::countedNoun(0, u"disc").toStdString(), " discs");
    EXPECT_EQ(core::countedNoun(1, u"disc").toStdString(), " disc");
    EXPECT_EQ(core::countedNoun(3, u"disc").toStdString(), " discs");
}

} // namespace
