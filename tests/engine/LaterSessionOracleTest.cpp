// Images made for a later session: produced at a start sector other than 0 behind an earlier
// session in one file, as they would lie on a multi-session disc, and read from that session by
// xorriso, isoinfo and udfinfo. Imported entries of the new session point at the earlier
// session's data.

#include "FixtureTree.h"
#include "ProducedImage.h"
#include "TempFolder.h"
#include "ToolRunner.h"

#include "engine/layout/LayoutDir.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dw::ImageEngine;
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
    const std::string oldData = patternBytes(5000, 1);
    const std::string newData = patternBytes(70'000, 2);

    // The first session: one file, from sector 0.
    ImageEngine first;
    first.volumeId().set("Session 1");
    const std::string oldSource = temp.writeFile("old.bin", oldData);
    ASSERT_NE(first.insertFileWithName(u"\\", {oldSource, true}, u"old.bin", u"", {}), 0);
    ASSERT_NE(first.prepare(), 0);
    produceIntoFile(first, {0, 0}, disc);
    const std::uint32_t oldExtent =
        first.plan()->dataStart +
        first.layout().findChild(first.layout().root(), u"old.bin")->extent;

    // The second session: the old file imported, a new folder and file written.
    constexpr std::uint32_t start = 30'000;
    ImageEngine second;
    second.volumeId().set("Session 2");
    dw::FileDescription old;
    old.name = u"old.bin";
    old.size = oldData.size();
    dw::EntrySource imported;
    imported.importedExtent = oldExtent;
    ASSERT_NE(second.layout().addFileNode(second.layout().root(), old, imported), nullptr);
    ASSERT_NE(second.createDir(u"\\", u"new folder"), 0);
    const std::string newSource = temp.writeFile("new.bin", newData);
    ASSERT_NE(second.insertFileWithName(u"\\new folder", {newSource, true}, u"new.bin", u"", {}),
              0);
    ASSERT_NE(second.prepare(), 0);
    produceIntoFile(second, {start, start}, disc);

    const std::string out = temp / "extracted";
    const ToolResult xorriso = tools.run({"xorriso", "-load", "sbsector", std::to_string(start),
                                          "-indev", disc, "-osirrox", "on", "-extract", "/", out},
                                         temp.path().string());
    EXPECT_EQ(xorriso.exitCode, 0) << xorriso.err;
    const ExtractedTree tree = readExtractedTree(out);
    ASSERT_EQ(tree.files.size(), 2u) << xorriso.err;
    EXPECT_TRUE(tree.files.at("old.bin") == oldData) << "imported data read from the first session";
    EXPECT_TRUE(tree.files.at("new folder/new.bin") == newData);

    const ToolResult info =
        tools.run({"isoinfo", "-T", std::to_string(start), "-d", "-i", disc}, temp.path().string());
    EXPECT_TRUE(contains(info.out, "Volume id: SESSION 2")) << info.out;
    EXPECT_TRUE(contains(info.out, "Volume size is: " + std::to_string(start + second.imageSize())))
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
    EXPECT_TRUE(contains(udf.out, "start=" + std::to_string(start + second.imageSize() - 1) +
                                      ", blocks=1, type=ANCHOR"))
        << udf.out;
}

} // namespace
