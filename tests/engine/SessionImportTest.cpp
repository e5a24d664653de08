// Session import from crafted images: the supplementary volume's tree becomes imported layout
// entries; damaged and hostile directory data ends the import early instead of crashing or
// hanging it; random mutations of small images are read without harm.

#include "ImageBytes.h"
#include "ImportPromises.h"
#include "ProducedImage.h"
#include "TimeZoneScope.h"

#include "engine/burn/SessionImporter.h"
#include "engine/layout/LayoutTree.h"
#include "engine/object/ImageEngine.h"

#include "base/Utf.h"
#include "tests/support/MutationRounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using dw::LayoutTree;
using dw::SessionImporter;
using testing_support::ImageBytes;

// An image in memory as a disc; every read is counted, and chosen sectors cannot be read.
class MemoryDisc : public dw::SectorReader {
public:
    explicit MemoryDisc(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) override {
        ++reads;
        if (std::uint64_t{sector} * kSectorBytes + kSectorBytes > bytes_.size() ||
            unreadable.count(sector) != 0)
            return false;
        std::memcpy(out.data(), bytes_.data() + std::size_t{sector} * kSectorBytes, kSectorBytes);
        return true;
    }
    std::uint32_t sectors() const { return static_cast<std::uint32_t>(bytes_.size() / 2048); }
    std::uint8_t* sector(std::uint32_t n) { return bytes_.data() + std::size_t{n} * 2048; }

    std::size_t reads = 0;
    std::set<std::uint32_t> unreadable;

private:
    std::vector<std::uint8_t> bytes_;
};

void addEntry(dw::ImageEngine& engine, const std::u16string& dir, const std::u16string& name,
              std::uint64_t size) {
    dw::LayoutTree& tree = engine.layout();
    dw::LayoutDir* parent = tree.findLayoutDir(dir);
    ASSERT_NE(parent, nullptr);
    dw::FileDescription file;
    file.name = name;
    file.size = size;
    file.modifiedUtc = testing_support::kBuildTime;
    dw::EntrySource source;
    source.path = "/nonexistent/" + base::utf16ToUtf8(name); // read as zeros
    ASSERT_NE(tree.addFileNode(*parent, file, source), nullptr);
}

// A small image: a few folders and files with and without a dot, an empty file.
std::vector<std::uint8_t> smallImage(bool joliet = true, bool longNames = false) {
    dw::ImageEngine engine;
    if (longNames)
        engine.clearLayout(true);
    engine.setJoliet(joliet);
    engine.setUdfBridge(false);
    engine.createDir(u"", u"Photos");
    engine.createDir(u"Photos", u"2024 Sommer");
    addEntry(engine, u"", u"readme.txt", 100);
    addEntry(engine, u"", u"NOTES", 3000);
    addEntry(engine, u"", u"empty.dat", 0);
    addEntry(engine, u"Photos\\2024 Sommer", u"Straße am Meer.jpg", 70'000);
    EXPECT_GT(engine.prepare(), 0u);
    return testing_support::produceImage(engine).bytes();
}

struct Imported {
    std::string path; // "/"-separated, "/" at the end for folders
    std::uint64_t size;
    bool imported;
};

std::vector<Imported> importedEntries(LayoutTree& tree) {
    std::vector<Imported> out;
    for (const auto& entry : tree.files()) {
        std::u16string path = entry.longName;
        for (const dw::LayoutDir* d = entry.parent; !d->isRoot(); d = d->parent)
            path = d->longName + u"/" + path;
        out.push_back({base::utf16ToUtf8(path) + (entry.isDirectory() ? "/" : ""), entry.size,
                       entry.imported});
    }
    return out;
}

bool operator==(const Imported& a, const Imported& b) {
    return a.path == b.path && a.size == b.size && a.imported == b.imported;
}

std::ostream& operator<<(std::ostream& out, const Imported& e) {
    return out << e.path << " " << e.size << (e.imported ? " imported" : "");
}

TEST(SessionImport, TheJolietTreeBecomesImportedEntries) {
    MemoryDisc disc(smallImage());
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    const std::vector<Imported> expected{
        {"Photos/", 0, false},
        {"Photos/2024 Sommer/", 0, false},
        {"Photos/2024 Sommer/Straße am Meer.jpg", 70'000, true},
        {"readme.txt", 100, true},
        {"NOTES.", 3000, true},  // the dot rule's dot as written
        {"empty.dat", 0, false}, // no data: extent 0, nothing to point at
    };
    EXPECT_EQ(importedEntries(tree), expected);
    EXPECT_FALSE(tree.prepared());
    for (const auto& entry : tree.files()) {
        EXPECT_TRUE(entry.sourcePath.empty());
        EXPECT_TRUE(entry.wideSource);
        if (entry.imported) {
            EXPECT_GE(entry.importedExtent, 150u) << "behind the header";
            EXPECT_LT(entry.importedExtent, disc.sectors());
        }
    }
}

TEST(SessionImport, RecordingTimesAreTakenAsUtc) {
    // Written in UTC+1 as local 23:13:20 of 2023-11-14; imported as if that were UTC.
    testing_support::TimeZoneScope zone("CET-1");
    MemoryDisc disc(smallImage());
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    const dw::LayoutFile* readme = tree.findChild(tree.root(), u"readme.txt");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->modifiedUtc, testing_support::kBuildTime + 3600);
}

TEST(SessionImport, APrimaryVolumeAloneImportsNothing) {
    MemoryDisc disc(smallImage(false));
    LayoutTree tree;
    EXPECT_FALSE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    EXPECT_EQ(tree.fileCount(), 0u);
}

TEST(SessionImport, AnIso1999TreeGivesItsBytesAsNames) {
    MemoryDisc disc(smallImage(false, true));
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    EXPECT_NE(tree.findChild(*tree.findLayoutDir(u"Photos\\2024 Sommer"), u"Straße am Meer.jpg"),
              nullptr);
}

// Where the records of the Joliet root directory begin in `disc`.
std::uint32_t jolietRoot(MemoryDisc& disc) {
    for (std::uint32_t s = 16; s < 32; ++s) {
        const std::uint8_t* d = disc.sector(s);
        if (d[0] == 2)
            return testing_support::le32(d + 156 + 2);
    }
    return 0;
}

// The position of the record named `name` (UTF-16) in `sector`; 0 when absent.
std::size_t recordNamed(const std::uint8_t* sector, std::u16string_view name) {
    const std::string wanted = testing_support::utf16Be(name);
    for (std::size_t at = 0; at < 2048 && sector[at] != 0; at += sector[at]) {
        const std::string id(reinterpret_cast<const char*>(sector + at + 33), sector[at + 32]);
        if (id.rfind(wanted, 0) == 0)
            return at;
    }
    return 0;
}

void putBoth32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        at[7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

TEST(SessionImport, DamagedRecordsEndTheirSectorNotTheImport) {
    struct Case {
        const char* name;
        std::function<void(std::uint8_t* record)> damage;
    };
    const Case cases[] = {
        {"a record shorter than 34 bytes",
         [](std::uint8_t* r) {
             r[0] = 33;
         }},
        {"an identifier longer than its record",
         [](std::uint8_t* r) {
             r[32] = 200;
         }},
        {"a record across the sector's end",
         [](std::uint8_t* r) {
             r[0] = 255;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDisc disc(smallImage());
        std::uint8_t* root = disc.sector(jolietRoot(disc));
        const std::size_t readme = recordNamed(root, u"readme.txt");
        ASSERT_NE(readme, 0u);
        if (std::string(c.name).find("across") != std::string::npos) {
            // Moved to the end of the sector, where its length then reaches past it.
            const std::size_t end = 2048 - root[readme];
            std::memmove(root + end, root + readme, root[readme]);
            // Records without a name fill the gap, so that the walk reaches it.
            std::memset(root + readme, 0, end - readme);
            for (std::size_t at = readme; at + 34 <= end; at += root[at]) {
                root[at] = at + 68 <= end ? 34 : static_cast<std::uint8_t>(end - at);
                root[at + 32] = 1;
            }
            c.damage(root + end);
        } else {
            c.damage(root + readme);
        }
        LayoutTree tree;
        ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
        EXPECT_EQ(tree.findChild(tree.root(), u"readme.txt"), nullptr);
        EXPECT_NE(tree.findLayoutDir(u"Photos\\2024 Sommer"), nullptr) << "read before it";
    }
}

TEST(SessionImport, LoopsAndHugeLengthsAreBounded) {
    MemoryDisc disc(smallImage());
    const std::uint32_t rootExtent = jolietRoot(disc);
    std::uint8_t* root = disc.sector(rootExtent);
    const std::size_t photos = recordNamed(root, u"Photos");
    ASSERT_NE(photos, 0u);
    // Photos points back at the root; the root claims 4 GiB of directory.
    putBoth32(root + photos + 2, rootExtent);
    putBoth32(root + 10, 0xFFFFFFFF);
    for (std::uint32_t s = 16; s < 32; ++s)
        if (disc.sector(s)[0] == 2)
            putBoth32(disc.sector(s) + 156 + 10, 0xFFFFFFFF);
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    EXPECT_NE(tree.findChild(tree.root(), u"Photos"), nullptr);
    EXPECT_EQ(tree.findLayoutDir(u"Photos\\Photos"), nullptr) << "the root is read once";
    EXPECT_LE(disc.reads, 32u + disc.sectors()) << "nothing past the disc is asked for";
}

// Writes a directory record at `at`; returns its length.
std::uint8_t putRecord(std::uint8_t* at, std::uint32_t extent, std::uint32_t dataLength,
                       std::uint8_t flags, std::string_view identifier) {
    at[0] = static_cast<std::uint8_t>(33 + identifier.size() + (identifier.size() % 2 == 0));
    putBoth32(at + 2, extent);
    putBoth32(at + 10, dataLength);
    at[25] = flags;
    at[32] = static_cast<std::uint8_t>(identifier.size());
    std::memcpy(at + 33, identifier.data(), identifier.size());
    return at[0];
}

// A record of a crafted root: a file at sector 30 unless said otherwise.
struct CraftedRecord {
    std::string identifier;
    std::uint32_t size = 0;
    std::uint32_t extent = 30;
    std::uint8_t flags = 0;
};

// A Joliet volume of `volumeSectors` on a 40-sector disc whose root (at sector 20) holds
// `records` after "." and "..".
MemoryDisc craftedVolume(const std::vector<CraftedRecord>& records,
                         std::uint32_t volumeSectors = 40) {
    MemoryDisc disc(std::vector<std::uint8_t>(40 * 2048, 0));
    std::uint8_t* svd = disc.sector(16);
    svd[0] = 2;
    std::memcpy(svd + 1, "CD001", 5);
    putBoth32(svd + 80, volumeSectors);
    svd[881] = 1;
    putRecord(svd + 156, 20, 2048, 0x02, std::string_view("\0", 1));
    std::uint8_t* root = disc.sector(20);
    std::size_t at = putRecord(root, 20, 2048, 0x02, std::string_view("\0", 1));
    at += putRecord(root + at, 20, 2048, 0x02, std::string_view("\1", 1));
    for (const CraftedRecord& record : records)
        at += putRecord(root + at, record.extent, record.size, record.flags, record.identifier);
    return disc;
}

TEST(SessionImport, NamesLoseTheirVersionSuffixOnly) {
    using testing_support::utf16Be;
    MemoryDisc disc = craftedVolume({{utf16Be(u"A.TXT;1"), 10},
                                     {utf16Be(u"Report; final.doc"), 20},
                                     {utf16Be(u"odd") + "x", 30}});
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    const std::vector<Imported> expected{
        {"A.TXT", 10, true},
        {"Report; final.doc", 20, true},
        {"odd.", 30, true}, // the odd byte belongs to no unit; the dot rule adds its dot
    };
    EXPECT_EQ(importedEntries(tree), expected);
}

// What lies past the end of the disc or of the session's volume, whichever comes first, is not
// on the disc: a file whose data runs there (or lies at sector 0) and a folder that begins
// there are left out and counted, the first of them named; the new session would otherwise
// repeat records that readers refuse. What lies on the disc is imported.
TEST(SessionImport, WhatDoesNotLieOnTheDiscIsLeftOutAndTheFirstIsNamed) {
    using testing_support::utf16Be;
    const std::vector<CraftedRecord> records{
        {utf16Be(u"fits.bin"), 10 * 2048}, // sectors 30 to 39
        {utf16Be(u"small.bin"), 5 * 2048}, // sectors 30 to 34
        {utf16Be(u"past.bin"), 10 * 2048 + 1},
        {utf16Be(u"huge.bin"), 671'088'740},
        {utf16Be(u"nowhere.bin"), 10, 0},
        {utf16Be(u"empty.dat"), 0, 1000}, // no data: it points nowhere and is kept
        {utf16Be(u"gone"), 2048, 1000, 0x02},
    };
    struct Case {
        const char* name;
        std::uint32_t volumeSectors;
        std::uint32_t discSectors;
        std::vector<Imported> imported;
        std::size_t leftOut;
        std::u16string first;
    };
    const std::vector<Imported> onAll{
        {"fits.bin", 10 * 2048, true}, {"small.bin", 5 * 2048, true}, {"empty.dat", 0, false}};
    const std::vector<Imported> onFirst35{{"small.bin", 5 * 2048, true}, {"empty.dat", 0, false}};
    const Case cases[] = {
        {"the volume fills the disc", 40, 40, onAll, 4, u"\\past.bin"},
        {"the disc size is not told", 40, 0, onAll, 4, u"\\past.bin"},
        {"the volume ends before the disc", 35, 40, onFirst35, 5, u"\\fits.bin"},
        {"the disc ends before the volume", 40, 35, onFirst35, 5, u"\\fits.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDisc disc = craftedVolume(records, c.volumeSectors);
        LayoutTree tree;
        SessionImporter importer(tree, disc, c.discSectors);
        ASSERT_TRUE(importer.importVolume(0, tree.root()));
        EXPECT_EQ(importedEntries(tree), c.imported);
        EXPECT_EQ(importer.leftOutCount(), c.leftOut);
        EXPECT_EQ(base::utf16ToUtf8(importer.firstLeftOut()), base::utf16ToUtf8(c.first));
    }

    // Imported under a folder of the layout, the named path begins there; a root that begins
    // past the volume leaves out the whole tree.
    MemoryDisc disc = craftedVolume(records, 20);
    LayoutTree tree;
    dw::LayoutDir* target = tree.createDir(tree.root(), u"earlier", 0);
    ASSERT_NE(target, nullptr);
    SessionImporter importer(tree, disc, disc.sectors());
    ASSERT_TRUE(importer.importVolume(0, *target));
    EXPECT_EQ(tree.fileCount(), 1u) << "the target alone";
    EXPECT_EQ(importer.leftOutCount(), 1u);
    EXPECT_EQ(base::utf16ToUtf8(importer.firstLeftOut()), "\\earlier\\");
}

TEST(SessionImport, DeepTreesStopAtTheDepthLimit) {
    // Directory n's only entry is directory n + 1, each in its own sector.
    constexpr std::uint32_t kLevels = 300;
    constexpr std::uint32_t kFirst = 40;
    std::vector<std::uint8_t> bytes((kFirst + kLevels + 1) * 2048, 0);
    MemoryDisc disc(bytes);
    std::uint8_t* svd = disc.sector(16);
    svd[0] = 2;
    std::memcpy(svd + 1, "CD001", 5);
    putBoth32(svd + 80, disc.sectors());
    svd[881] = 1;
    auto record = [](std::uint8_t* at, std::uint32_t extent, std::string_view id) {
        return putRecord(at, extent, 2048, 0x02, id);
    };
    record(svd + 156, kFirst, std::string_view("\0", 1));
    for (std::uint32_t level = 0; level < kLevels; ++level) {
        std::uint8_t* dir = disc.sector(kFirst + level);
        std::size_t at = record(dir, kFirst + level, std::string_view("\0", 1));
        at += record(dir + at, kFirst, std::string_view("\1", 1));
        record(dir + at, kFirst + level + 1, std::string_view("\0d", 2));
    }
    LayoutTree tree;
    ASSERT_TRUE(SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root()));
    EXPECT_EQ(tree.dirCount(), 1u + SessionImporter::kMaxDepth + 1)
        << "the root, and the folders down to the limit";
}

// Random damage to the descriptors and directories of small images, read with a few sectors
// failing: the import must end, within a bounded number of reads, whatever it finds, and every
// file it imports must have its data on the disc.
TEST(SessionImport, RandomlyDamagedImagesAreReadWithoutHarm) {
    const std::vector<std::vector<std::uint8_t>> originals{smallImage(), smallImage(false, true)};
    std::mt19937 random(20240611);
    const int rounds = testsupport::mutationRounds(1500);
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> bytes = originals[round % originals.size()];
        const std::size_t header = 150 * 2048;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i) {
            // Mostly bytes of the descriptors and directory records, some anywhere in the header.
            const std::size_t at =
                random() % 4 == 0 ? random() % header : 16 * 2048 + random() % (header - 16 * 2048);
            const std::uint32_t kind = random() % 4;
            bytes[at] = kind == 0 ? 0 : kind == 1 ? 0xFF : static_cast<std::uint8_t>(random());
        }
        MemoryDisc disc(std::move(bytes));
        if (random() % 5 == 0)
            disc.unreadable.insert(16 + random() % 140);
        LayoutTree tree;
        SessionImporter(tree, disc, disc.sectors()).importVolume(0, tree.root());
        ASSERT_LE(disc.reads, 32u + disc.sectors()) << "round " << round;
        ASSERT_LE(tree.fileCount(), 2048u * disc.sectors() / 34) << "round " << round;
        ASSERT_EQ(testing_support::brokenImportPromise(tree, disc.sectors()), "")
            << "round " << round;
    }
}

} // namespace
