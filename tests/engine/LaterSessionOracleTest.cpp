// Images made for a later session: produced at a start sector other than 0 behind an earlier
// session in one file, as they would lie on a multi-session disc, and read from that session by
// xorriso, isoinfo and udfinfo. Imported entries of the new session point at the earlier
// session's data.

#include "FixtureTree.h"
#include "TempFolder.h"
#include "ToolRunner.h"
#include "TwoSessionImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace testing_support;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LaterSession, ReadersFindBothSessionsDataThroughTheNewOne) {
    for (const char* tool : {"xorriso", "isoinfo", "udfinfo"}) {
        if (findTool(tool).empty())
            GTEST_SKIP() << tool << " is not installed; the image readers are needed";
    }
    TempFolder temp;
    ToolRunner tools(temp.makeFolder(".tools"));
    const std::string disc = temp / "disc.img";
    const TwoSessionImage made = writeTwoSessionImage(temp, disc);
    ASSERT_FALSE(HasFailure());
    constexpr std::uint32_t start = TwoSessionImage::kStart;

    const std::string out = temp / "extracted";
    const ToolResult xorriso = tools.run({"xorriso", "-load", "sbsector", std::to_string(start),
                                          "-indev", disc, "-osirrox", "on", "-extract", "/", out},
                                         temp.path().string());
    EXPECT_EQ(xorriso.exitCode, 0) << xorriso.err;
    const ExtractedTree tree = readExtractedTree(out);
    ASSERT_EQ(tree.files.size(), 2u) << xorriso.err;
    EXPECT_TRUE(tree.files.at("old.bin") == made.oldData)
        << "imported data read from the first session";
    EXPECT_TRUE(tree.files.at("new folder/new.bin") == made.newData);

    const ToolResult info =
        tools.run({"isoinfo", "-T", std::to_string(start), "-d", "-i", disc}, temp.path().string());
    EXPECT_TRUE(contains(info.out, "Volume id: SESSION 2")) << info.out;
    EXPECT_TRUE(contains(info.out, "Volume size is: " + std::to_string(start + made.secondSectors)))
        << info.out;

    const ToolResult udf =
        tools.run({"udfinfo", "--startblock=" + std::to_string(start), disc}, temp.path().string());
    EXPECT_EQ(udf.exitCode, 0) << udf.err;
    EXPECT_TRUE(contains(udf.out, "label=Session 2\n")) << udf.out;
    EXPECT_TRUE(contains(udf.out, "numfiles=2\n")) << udf.out;
    EXPECT_TRUE(contains(udf.out, "integrity=closed\n")) << udf.out;
    EXPECT_TRUE(
        contains(udf.out, "start=" + std::to_string(start + 256) + ", blocks=1, type=ANCHOR"))
        << udf.out;
    EXPECT_TRUE(contains(udf.out, "start=" + std::to_string(start + made.secondSectors - 1) +
                                      ", blocks=1, type=ANCHOR"))
        << udf.out;
}

} // namespace
