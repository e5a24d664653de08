// Images our own engine writes, read back through the reader: the Joliet tree with its dot
// rule, the ISO 9660 tree when Joliet is off, the ISO 9660:1999 tree of long-name mode, the
// UDF bridge, and a later session written behind an earlier one.

#include "VolumeTree.h"

#include "tests/engine/FixtureTree.h"
#include "tests/engine/ProducedImage.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/ToolRunner.h"
#include "tests/engine/TwoSessionImage.h"

#include "discfs/IsoVolume.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using dw::ImageEngine;
using namespace testing_support;
using discfstest::openImage;

class EngineImages : public ::testing::Test {
protected:
    // The fixture tree in an engine's layout, prepared, written to an image file.
    std::string build(ImageEngine& engine, const std::string& name) {
        engine.volumeId().set("Backup #1");
        EXPECT_NE(engine.insertFolder(u"\\", {tree.root() + "/", false}, u"*.*", true, false), 0);
        EXPECT_NE(engine.prepare(), 0);
        const std::string image = temp / name;
        produceIntoFile(engine, {0, 0}, image);
        return image;
    }

    void expectFixture(discfs::IsoVolume& volume) {
        const discfstest::VolumeTree read = discfstest::readVolumeTree(volume, 7'000);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.dirs, tree.dirs());
        EXPECT_TRUE(read.files == tree.files()) << "names or contents differ";
    }

    TempFolder temp;
    FixtureTree tree{temp};
};

TEST_F(EngineImages, TheJolietTreeReadsBackWithoutTheDotRulesDot) {
    ImageEngine engine;
    engine.setUdfBridge(false);
    auto volume = openImage(build(engine, "joliet.iso"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label(), "Backup #1");
    EXPECT_EQ(volume->fileSystemName(), "CDFS");
    EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Joliet);
    expectFixture(*volume);
    for (const char* path : {"\\Makefile", "\\Makefile.", "\\long names\\"})
        EXPECT_TRUE(volume->stat(path)) << path;
    for (const char* path : {"\\MAKEFILE", "\\Makefile..", "\\Long Names\\"})
        EXPECT_FALSE(volume->stat(path)) << path;
}

// Names of Linux that end in ";" and digits, one beside the same name without the ending: the
// engine writes each under its own Joliet name (as isoinfo lists them), and each is found and
// read by that name.
TEST_F(EngineImages, NamesEndingInASemicolonAndDigitsAreFoundAsWritten) {
    const std::map<std::string, std::string> files{
        {"q.txt;1", "q"}, {"r;2", "rr"}, {"p.txt", "ppp"}, {"p.txt;1", "pppp"}};
    for (const auto& [name, content] : files)
        temp.writeFile("semicolons/" + name, content);
    ImageEngine engine;
    engine.setUdfBridge(false);
    EXPECT_NE(engine.insertFolder(u"\\", {temp / "semicolons/", false}, u"*.*", true, false), 0);
    EXPECT_NE(engine.prepare(), 0);
    const std::string image = temp / "semicolons.iso";
    produceIntoFile(engine, {0, 0}, image);

    auto volume = openImage(image);
    ASSERT_TRUE(volume);
    const discfstest::VolumeTree read = discfstest::readVolumeTree(*volume);
    ASSERT_EQ(read.error, "");
    EXPECT_TRUE(read.files == files) << "names or contents differ";
    std::set<std::uint32_t> sectors;
    for (const auto& [name, content] : files) {
        const auto file = volume->stat("\\" + name);
        ASSERT_TRUE(file) << name << ": " << file.error().text();
        EXPECT_EQ(file->size, content.size()) << name;
        EXPECT_FALSE(file->looseMatch) << name;
        sectors.insert(file->extents.at(0).sector);
    }
    EXPECT_EQ(sectors.size(), files.size()) << "each name has an extent of its own";

    if (findTool("isoinfo").empty())
        GTEST_SKIP() << "isoinfo is not installed";
    const ToolResult listed = ToolRunner(temp.path().string())
                                  .run({"isoinfo", "-J", "-f", "-i", image}, temp.path().string());
    // The dot rule gives "r;2" its dot, which the reader does not show.
    EXPECT_EQ(listed.out, "/p.txt\n/p.txt;1\n/q.txt;1\n/r;2.\n");
}

TEST_F(EngineImages, WithTheUdfBridgeTheFileSystemIsUdf) {
    ImageEngine engine; // the bridge is on by default
    auto volume = openImage(build(engine, "bridge.iso"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->fileSystemName(), "UDF");
    expectFixture(*volume);
}

TEST_F(EngineImages, WithoutJolietTheIsoNamesShow) {
    ImageEngine engine;
    engine.setJoliet(false);
    engine.setUdfBridge(false);
    auto volume = openImage(build(engine, "iso.iso"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Primary);
    EXPECT_EQ(volume->label(), "BACKUP #1");
    EXPECT_EQ(discfstest::volumeListing(*volume), tree.isoListing());
}

TEST_F(EngineImages, LongNameModeShowsTheIso9660v1999Tree) {
    ImageEngine engine;
    engine.clearLayout(true);
    engine.setJoliet(false);
    engine.setUdfBridge(false);
    auto volume = openImage(build(engine, "long.iso"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Enhanced);
    const auto file = volume->stat("\\long names\\" + std::string(100, 'a') + ".txt");
    ASSERT_TRUE(file) << file.error().text();
    EXPECT_EQ(file->size, 10u);
}

TEST_F(EngineImages, ALaterSessionReadsTheEarlierSessionsData) {
    const std::string disc = temp / "disc.img";
    const TwoSessionImage made = writeTwoSessionImage(temp, disc);
    ASSERT_FALSE(HasFailure());
    constexpr std::uint32_t start = TwoSessionImage::kStart;

    auto latest = openImage(disc, start);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->label(), "Session 2");
    EXPECT_EQ(latest->fileSystemName(), "UDF");
    const auto read = discfstest::readVolumeTree(*latest);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.files.size(), 2u);
    EXPECT_TRUE(read.files.at("old.bin") == made.oldData);
    EXPECT_TRUE(read.files.at("new folder/new.bin") == made.newData);

    auto earliest = openImage(disc, 0);
    ASSERT_TRUE(earliest);
    EXPECT_EQ(earliest->label(), "Session 1");
    EXPECT_FALSE(earliest->stat("\\new folder"));
}

} // namespace
