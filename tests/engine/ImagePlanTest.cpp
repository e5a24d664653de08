// The image plan: where do_Prepare puts every structure, for the layouts whose numbers are fixed.

#include "ProducedImage.h"
#include "TempFolder.h"

#include "engine/layout/LayoutDir.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using dw::ImageEngine;
using dw::ImagePlan;
using testing_support::produceImage;
using testing_support::TempFolder;

// Unused by the tests below; every size here is a plain byte count.
constexpr std::uint64_t kMiB = 1 << 20;

// An engine with its own source folder, so that files of any size can be inserted by name.
class PlanFixture : public ::testing::Test {
protected:
    // Returns what insertFileWithName returns; the tests treat zero as a refused insert.
    std::int32_t addFile(const std::u16string& layoutDir, const std::u16string& name,
                         std::uint64_t size) {
        const std::string source = temp_.makeSparseFile("src/" + std::to_string(next_++), size);
        return engine_.insertFileWithName(layoutDir, {source, true}, name, u"", {});
    }
    // When an expected value is given, the return of engine_.prepare() is checked against it. The
    // plan is read back either way, so a test can inspect sector positions even when it does not
    // pin the return value.
    const ImagePlan& prepare(std::optional<std::int32_t> expectedResult = {}) {
        const std::int32_t result = engine_.prepare();
        if (expectedResult) {
            EXPECT_EQ(result, *expectedResult);
        }
        EXPECT_NE(engine_.plan(), nullptr);
        return *engine_.plan();
    }

    TempFolder temp_;
    ImageEngine engine_;
    // Counter that names the next sparse source file.
    int next_ = 0;
};

// With Joliet on and no bridge, everything follows sector 16 one per sector: three descriptors,
// four path table sectors, one root each. The fill of 125 runs from sector 25 up to 150, so data
// starts at 150. The image size is 160, ten sectors past an empty data area.
TEST_F(PlanFixture, EmptyLayoutWithJolietAndWithoutUdf) {
    engine_.setUdfBridge(false);
    const ImagePlan& plan = prepare(150);
    const std::pair<const char*, std::uint32_t> positions[] = {
        {"primary", plan.primarySector},
        {"joliet", plan.jolietSector},
        {"terminator", plan.terminatorSector},
        {"iso L", plan.isoL},
        {"iso M", plan.isoM},
        {"joliet L", plan.jolietL},
        {"joliet M", plan.jolietM},
        {"iso root", plan.isoDirStart},
        {"joliet root", plan.jolietDirStart},
        {"fill", plan.headerFill},
        {"data start", plan.dataStart},
        {"image size", plan.imageSize},
    };
    const std::uint32_t expected[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 125, 150, 160};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(positions[i].second, expected[i]) << positions[i].first;
    // The engine reports the plan's image size, not the 150 that prepare returned.
    EXPECT_EQ(engine_.imageSize(), 160);
}

// With the bridge, the path tables move up to 259. The UDF file entry area adds two sectors for
// the root, one for its entry and one for its identifiers, so data starts at 267. No header fill
// is needed. The partition length, 288 - 258 = 30, runs to the end of the image, and the closing
// anchor takes its last sector, 287.
TEST_F(PlanFixture, EmptyLayoutWithTheUdfBridge) {
    const ImagePlan& plan = prepare(268);
    EXPECT_EQ(plan.udf.vrsStart, 19u);
    EXPECT_EQ(plan.isoL, 259u);
    EXPECT_EQ(plan.isoM, 260u);
    EXPECT_EQ(plan.jolietL, 261u);
    EXPECT_EQ(plan.jolietM, 262u);
    EXPECT_EQ(plan.isoDirStart, 263u);
    EXPECT_EQ(plan.jolietDirStart, 264u);
    EXPECT_EQ(plan.headerFill, 0u);
    EXPECT_EQ(plan.udf.feAreaStart, 265u);
    EXPECT_EQ(plan.udf.feAreaSectors, 2u);
    EXPECT_EQ(plan.dataStart, 267u);
    EXPECT_EQ(plan.imageSize, 288u);
    EXPECT_EQ(plan.udf.closingAnchor, 287u);
    EXPECT_EQ(plan.udf.partitionLength, 288u - 258u);
}

// The descriptor order is primary at 16, then boot record, ISO 9660:1999, Joliet and terminator,
// each present only when its option is on. A zero means the descriptor is absent. For example,
// with Joliet, long names and boot, 17, 18, 19 are taken and the terminator lands on 20.
TEST_F(PlanFixture, DescriptorSetFollowsTheOptions) {
    const std::string boot = temp_.writeFile("boot.img", std::string(2048, 'b'));
    struct Case {
        bool joliet;
        bool longNames;
        bool boot;
        std::uint32_t bootRecord, iso1999, jolietSector, terminator;
    } cases[] = {
        {false, false, false, 0, 0, 0, 17}, {true, false, false, 0, 0, 17, 18},
        {true, true, false, 0, 17, 18, 19}, {false, true, false, 0, 17, 0, 18},
        {true, false, true, 17, 0, 18, 19}, {true, true, true, 17, 18, 19, 20},
    };
    for (const auto& c : cases) {
        // Each case uses a fresh engine, because clearLayout(longNames) and the boot image would
        // otherwise carry into the next case.
        ImageEngine engine;
        engine.clearLayout(c.longNames);
        engine.setJoliet(c.joliet);
        engine.setUdfBridge(false);
        if (c.boot) {
            ASSERT_EQ(engine.setBootImage(boot.c_str()), 1);
        }
        engine.prepare();
        const ImagePlan& plan = *engine.plan();
        EXPECT_EQ(plan.primarySector, 16u);
        EXPECT_EQ(plan.bootRecordSector, c.bootRecord);
        EXPECT_EQ(plan.iso1999Sector, c.iso1999);
        EXPECT_EQ(plan.jolietSector, c.jolietSector);
        EXPECT_EQ(plan.terminatorSector, c.terminator);
        EXPECT_EQ(plan.isoL, c.terminator + 1) << "path tables follow the set";
    }
}

// A 1,474,560-byte floppy image is 720 sectors of 2048 bytes. The descriptors take 16 to 19, the
// path tables 20 to 23, and the two root directories 24 and 25. The boot catalog follows at 26.
// The boot image starts where the header fill would end, at 150, so data starts at 150 + 720 =
// 870. The single one-sector file makes prepare return 871.
TEST_F(PlanFixture, FloppyBootImageFollowsTheHeader) {
    const std::string boot = temp_.makeSparseFile("floppy.img", 1'474'560);
    ASSERT_EQ(engine_.setBootImage(boot.c_str()), 1);
    engine_.setUdfBridge(false);
    addFile(u"\\", u"a.txt", 10);
    const ImagePlan& plan = prepare(871);
    EXPECT_EQ(plan.bootRecordSector, 17u);
    EXPECT_EQ(plan.jolietSector, 18u);
    EXPECT_EQ(plan.terminatorSector, 19u);
    EXPECT_EQ(plan.bootCatalogSector, 26u) << "after the two directory areas";
    EXPECT_EQ(plan.bootImageSector, 150u);
    EXPECT_EQ(plan.bootImageSectors, 720u);
    EXPECT_EQ(plan.dataStart, 870u);
}

TEST_F(PlanFixture, FileExtentsFollowTheEntryList) {
    engine_.setUdfBridge(false);
    struct Case {
        std::u16string name;
        std::uint64_t size;
        std::uint32_t extent;
    } cases[] = {
        {u"a.bin", 100, 0},  {u"empty.bin", 0, 0}, {u"b.bin", 2049, 1},
        {u"c.bin", 2048, 3}, {u"d.bin", 1, 4},
    };
    for (const auto& c : cases)
        ASSERT_NE(addFile(u"\\", c.name, c.size), 0);
    const ImagePlan& plan = prepare(150 + 5);
    EXPECT_EQ(plan.dataSectors, 5u) << "2049 bytes take two sectors, an empty file none";
    for (const auto& c : cases)
        EXPECT_EQ(engine_.layout().findChild(engine_.layout().root(), c.name)->extent, c.extent);
}

// Folders are created as C, A, B, then Z under C and Y under A. The path table orders them by
// level, then parent number, then name. The directory area keeps the creation order of each level.
TEST_F(PlanFixture, PathTablesSortByNameTheDirectoryAreaKeepsCreationOrder) {
    engine_.setUdfBridge(false);
    for (const char16_t* name : {u"C", u"A", u"B"})
        ASSERT_NE(engine_.createDir(u"\\", name), 0);
    ASSERT_NE(engine_.createDir(u"\\C", u"Z"), 0);
    ASSERT_NE(engine_.createDir(u"\\A", u"Y"), 0);
    const ImagePlan& plan = prepare(150);
    std::u16string order;
    for (const dw::LayoutDir* dir : plan.pathTableOrder)
        order += dir->isRoot() ? u"/" : dir->longName;
    EXPECT_EQ(order, u"/ABCYZ") << "level by level, then parent number, then name";
    std::u16string area;
    // Each directory here fills one sector and every name is one character, so the length of the
    // built string minus one is the directory's sector offset. The expected offsets are root 0, C
    // 1, A 2, B 3, Z 4, Y 5.
    for (const dw::LayoutDir& dir : engine_.layout().dirs()) {
        area += dir.isRoot() ? u"/" : dir.longName;
        EXPECT_EQ(dir.isoExtent, area.size() - 1);
    }
    EXPECT_EQ(area, u"/CABZY");
}

// 12-character ISO names give 46-byte records: 43 fit behind "." and "..", the 44th starts the
// directory's second sector. Joliet records of the same names are 58 bytes: 34 fit.
TEST_F(PlanFixture, ARecordThatWouldCrossASectorEndStartsTheNext) {
    engine_.setUdfBridge(false);
    struct Case {
        int files;
        std::uint32_t isoSize, jolietSize;
    } cases[] = {{34, 2048, 2048}, {35, 2048, 4096}, {43, 2048, 4096}, {44, 4096, 4096}};
    for (const auto& c : cases) {
        ImageEngine engine;
        engine.setUdfBridge(false);
        const std::string source = temp_.writeFile("one.txt", "1");
        for (int i = 0; i < c.files; ++i) {
            char name[16];
            // "F%07d.TXT" always gives exactly 12 characters, and the wide copy takes all 12.
            std::snprintf(name, sizeof name, "F%07d.TXT", i);
            const std::u16string wide(name, name + 12);
            ASSERT_NE(engine.insertFileWithName(u"\\", {source, true}, wide, u"", {}), 0);
        }
        engine.prepare();
        EXPECT_EQ(engine.layout().root().isoSize, c.isoSize) << c.files;
        EXPECT_EQ(engine.layout().root().jolietSize, c.jolietSize) << c.files;
        if (c.files != 44)
            continue;
        const auto image = produceImage(engine);
        const std::uint8_t* first = image.sector(engine.plan()->isoDirStart);
        // Byte 2046 is just past the 43rd ISO record, left zero because the 44th did not fit.
        EXPECT_EQ(first[68 + 43 * 46], 0) << "the rest of the first sector is zero";
        EXPECT_EQ(first[2047], 0);
        EXPECT_EQ(image.sector(engine.plan()->isoDirStart + 1)[0], 46)
            << "the 44th record opens the second sector";
        // The name sits at byte 33 of the record; index 43 is the 44th file.
        EXPECT_EQ(image.text(engine.plan()->isoDirStart + 1, 33, 12), "F0000043.TXT");
    }
}

// Seventy directories make the header run past sector 150. The fill then becomes zero, and data
// starts right after the Joliet directory area instead of at 150.
TEST_F(PlanFixture, AHeaderLongerThan150SectorsIsNotFilled) {
    engine_.setUdfBridge(false);
    for (int i = 0; i < 70; ++i)
        ASSERT_NE(engine_.createDir(u"\\", u"dir" + std::u16string(1, u'A' + i % 26) +
                                               std::u16string(1, u'a' + i / 26)),
                  0);
    const ImagePlan& plan = prepare();
    EXPECT_GT(plan.jolietDirStart + plan.jolietDirSectors, 150u);
    EXPECT_EQ(plan.headerFill, 0u);
    EXPECT_EQ(plan.dataStart, plan.jolietDirStart + plan.jolietDirSectors);
    // With no files the data area is empty, so a second prepare returns dataStart itself.
    EXPECT_EQ(engine_.prepare(), static_cast<std::int32_t>(plan.dataStart));
}

// A file whose data is imported keeps its old sector. With the bridge on, sector 200 is refused
// and leaves no plan, while 300 is accepted. Turning the bridge off lets both through.
TEST_F(PlanFixture, UdfBridgeRefusesImportedDataBelowItsPartition) {
    const std::pair<std::uint32_t, std::int32_t> cases[] = {{200, 0}, {300, 1}};
    for (const auto& [extent, prepared] : cases) {
        ImageEngine engine;
        dw::FileDescription description;
        description.name = u"old.txt";
        description.size = 5000;
        dw::EntrySource source;
        source.importedExtent = extent;
        // addFileNode puts the entry straight into the layout, with a description and an imported
        // extent instead of a source file.
        ASSERT_NE(engine.layout().addFileNode(engine.layout().root(), description, source),
                  nullptr);
        EXPECT_EQ(engine.prepare() != 0, prepared == 1) << extent;
        EXPECT_EQ(engine.plan() != nullptr, prepared == 1);
        engine.setUdfBridge(false);
        EXPECT_NE(engine.prepare(), 0) << "without the bridge the old sector is fine";
    }
}

// A refused prepare does not keep the plan from the earlier successful one. The image size drops
// to 0, and building then fails with NotPrepared.
TEST_F(PlanFixture, RefusedPlanLeavesTheLayoutUnprepared) {
    TempFolder out;
    dw::FileDescription description;
    description.name = u"old.txt";
    description.size = 10;
    dw::EntrySource source;
    source.importedExtent = 160;
    engine_.setUdfBridge(false);
    engine_.layout().addFileNode(engine_.layout().root(), description, source);
    ASSERT_NE(engine_.prepare(), 0);
    engine_.setUdfBridge(true);
    EXPECT_EQ(engine_.prepare(), 0);
    EXPECT_EQ(engine_.imageSize(), 0);
    EXPECT_EQ(engine_.buildIsoImage((out / "x.iso").c_str(), nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(engine_.takeEngineError().error, dw::EngineError::NotPrepared);
}

// The file entry area lists nodes in pre-order. A directory takes two sectors (entry, then
// identifiers) and a file one. That puts root at start, one.txt at +2, sub at +3, two.txt at +5
// and three.txt at +6, seven sectors in all.
TEST_F(PlanFixture, UdfFileEntryAreaWalksTheTreeInPreOrder) {
    ASSERT_NE(addFile(u"\\", u"one.txt", 1), 0);
    ASSERT_NE(engine_.createDir(u"\\", u"sub"), 0);
    ASSERT_NE(addFile(u"\\sub", u"two.txt", 1), 0);
    ASSERT_NE(addFile(u"\\", u"three.txt", 1), 0);
    const ImagePlan& plan = prepare();
    const auto& nodes = plan.udf.nodes;
    ASSERT_EQ(nodes.size(), 5u);
    // root FE, root FIDs, one.txt, sub FE, sub FIDs, two.txt, three.txt
    const std::uint32_t start = plan.udf.feAreaStart;
    const std::uint32_t sectors[] = {start, start + 2, start + 3, start + 5, start + 6};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].feSector, sectors[i]) << i;
    EXPECT_EQ(nodes[0].subtreeNodes, 5u);
    // subtreeNodes counts the node itself and everything beneath it.
    EXPECT_EQ(nodes[2].subtreeNodes, 2u) << "sub and two.txt";
    // The root's link count is 2 with its one subdirectory, sub.
    EXPECT_EQ(nodes[0].linkCount, 2);
    EXPECT_EQ(plan.udf.directories, 2u);
    EXPECT_EQ(plan.udf.files, 3u);
    EXPECT_EQ(plan.udf.feAreaSectors, 7u);
}

} // namespace
