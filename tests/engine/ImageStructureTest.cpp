// The bytes of the ISO 9660 and Joliet structures and of El Torito: volume descriptors, path
// tables, directory records, dates, boot record and catalog, and a later session's offsets.

#include "ImageBytes.h"
#include "ProducedImage.h"
#include "TempFolder.h"
#include "TimeZoneScope.h"

#include "engine/layout/LayoutDir.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dw::ImageEngine;
using namespace testing_support;

// ISO d-character fields are padded with spaces.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}
// Joliet fields and unused areas are padded with zero bytes.
std::string zeros(std::size_t n) {
    return std::string(n, '\0');
}

class Structures : public ::testing::Test {
protected:
    // The bridge is off so that the descriptors, path tables and directories sit in the short
    // layout of the first test.
    Structures() { engine_.setUdfBridge(false); }

    // Each source gets its own numbered file under "src/", so the test that changes modification
    // times can name them as src/0 and src/1.
    std::int32_t addFile(const std::u16string& dir, const std::u16string& name,
                         const std::string& content) {
        const std::string source = temp_.writeFile("src/" + std::to_string(next_++), content);
        return engine_.insertFileWithName(dir, {source, true}, name, u"", {});
    }
    // The prepare is checked here, so each test sees a failed prepare as a failure before it reads
    // any bytes.
    ImageBytes build(dw::ImageOrigin origin = {}) {
        EXPECT_NE(engine_.prepare(), 0);
        return produceImage(engine_, origin);
    }
    const dw::ImagePlan& plan() const { return *engine_.plan(); }
    dw::LayoutFile& entry(const std::u16string& dir, const std::u16string& name) {
        return *engine_.layout().findChild(*engine_.layout().findLayoutDir(dir), name);
    }

    TempFolder temp_;
    ImageEngine engine_;
    int next_ = 0;
};

// The primary descriptor upper-cases the identifier and pads it with spaces to 32 bytes. Joliet
// stores UTF-16 big-endian in the same 32 bytes, so only 16 characters fit: "Twenty characters id"
// is cut to "Twenty character". A cleared identifier gives blanks in the primary and zeros in
// Joliet.
TEST_F(Structures, VolumeIdentifierInThePrimaryAndJolietDescriptors) {
    struct Case {
        const char* id;
        std::string primary;
        std::string joliet;
    } cases[] = {
        {"backup #x", "BACKUP #X" + blanks(23), utf16Be(u"backup #x") + zeros(14)},
        {"Twenty characters id", "TWENTY CHARACTERS ID" + blanks(12), utf16Be(u"Twenty character")},
        {nullptr, blanks(32), zeros(32)},
    };
    for (const auto& c : cases) {
        if (c.id)
            engine_.volumeId().set(c.id);
        else
            engine_.volumeId().clear();
        const ImageBytes image = build();
        EXPECT_EQ(image.text(16, 40, 32), c.primary);
        EXPECT_EQ(image.text(17, 40, 32), c.joliet);
    }
}

// The offsets follow the ISO 9660 primary descriptor. 80 is the volume size, 120/124/128 the set
// size, sequence number and block size, 132 the path table size, and 140 to 152 the L and M path
// tables with their optional copies left zero. The root record starts at 156.
TEST_F(Structures, PrimaryDescriptorFields) {
    addFile(u"\\", u"a.txt", "a");
    const ImageBytes image = build();
    const std::uint8_t* pvd = image.sector(16);
    EXPECT_EQ(image.text(16, 0, 7), std::string("\x01"
                                                "CD001"
                                                "\x01",
                                                7));
    EXPECT_EQ(image.text(16, 8, 32), blanks(32));
    EXPECT_EQ(both32(pvd + 80), plan().imageSize);
    EXPECT_EQ(image.text(16, 88, 32), zeros(32)) << "no escape sequence in the primary descriptor";
    EXPECT_EQ(both16(pvd + 120), 1);
    EXPECT_EQ(both16(pvd + 124), 1);
    EXPECT_EQ(both16(pvd + 128), 2048);
    EXPECT_EQ(both32(pvd + 132), plan().isoPathTableSize);
    EXPECT_EQ(le32(pvd + 140), plan().isoL);
    EXPECT_EQ(le32(pvd + 144), 0u);
    EXPECT_EQ(be32(pvd + 148), plan().isoM);
    EXPECT_EQ(le32(pvd + 152), 0u);
    // The embedded root record is 34 bytes and has flag 2 (directory). Its one-byte name is 0, the
    // "." entry.
    const std::uint8_t* root = pvd + 156;
    EXPECT_EQ(root[0], 34);
    EXPECT_EQ(both32(root + 2), plan().isoDirStart);
    EXPECT_EQ(both32(root + 10), 2048);
    EXPECT_EQ(root[25], 2);
    EXPECT_EQ(both16(root + 28), 1);
    EXPECT_EQ(root[32], 1);
    EXPECT_EQ(root[33], 0);
    EXPECT_EQ(image.text(16, 190, 128), blanks(128));
    EXPECT_EQ(image.text(16, 318, 128), "Orin Vallat" + blanks(117));
    EXPECT_EQ(image.text(16, 446, 367), blanks(367));
    // Creation and modification dates carry the same value, ending in a zero offset byte.
    EXPECT_EQ(image.text(16, 813, 17), std::string("2023111422132000\0", 17));
    EXPECT_EQ(image.text(16, 830, 17), std::string("2023111422132000\0", 17));
    // Expiration and effective dates are left all zero.
    EXPECT_EQ(image.text(16, 847, 34), zeros(34));
    EXPECT_EQ(pvd[881], 1);
    EXPECT_EQ(image.text(16, 1024, 8), blanks(8));
    EXPECT_EQ(image.text(16, 1032, 1016), zeros(1016));
}

// Sector 17 is the Joliet supplementary descriptor, type 2. Its escape "%/@" selects UCS-2 level
// 1, its text fields are padded with zeros rather than spaces, and everything from byte 882 on is
// zero. Sector 18 is the terminator, type 255, with the rest of the sector zero.
TEST_F(Structures, JolietDescriptorAndTerminator) {
    const ImageBytes image = build();
    const std::uint8_t* svd = image.sector(17);
    EXPECT_EQ(image.text(17, 0, 7), std::string("\x02"
                                                "CD001"
                                                "\x01",
                                                7));
    EXPECT_EQ(image.text(17, 8, 32), zeros(32));
    EXPECT_EQ(image.text(17, 88, 3), "%/@");
    EXPECT_EQ(both32(svd + 132), plan().jolietPathTableSize);
    EXPECT_EQ(le32(svd + 140), plan().jolietL);
    EXPECT_EQ(be32(svd + 148), plan().jolietM);
    EXPECT_EQ(both32(svd + 156 + 2), plan().jolietDirStart);
    EXPECT_EQ(image.text(17, 318, 128), utf16Be(u"Orin Vallat") + zeros(106));
    EXPECT_EQ(image.text(17, 813, 16), "2023111422132000");
    EXPECT_EQ(svd[881], 1);
    EXPECT_EQ(image.text(17, 882, 1166), zeros(1166));
    EXPECT_EQ(image.text(18, 0, 2048), std::string("\xFF"
                                                   "CD001"
                                                   "\x01",
                                                   7) +
                                           zeros(2041));
}

// In long-name mode, sector 17 is an enhanced descriptor: type 2 as for Joliet, but version 2 and
// file structure version 2, with no escape sequence. It points at the same path tables and root as
// the primary, and Joliet moves to 18.
TEST_F(Structures, LongNameModeAddsAnEnhancedDescriptorOnTheSameTree) {
    engine_.clearLayout(true);
    ASSERT_NE(engine_.createDir(u"\\", u"Long Directory Name"), 0);
    const ImageBytes image = build();
    const std::uint8_t* enhanced = image.sector(17);
    EXPECT_EQ(enhanced[0], 2);
    EXPECT_EQ(enhanced[6], 2) << "an enhanced descriptor says version 2";
    EXPECT_EQ(enhanced[881], 2);
    EXPECT_EQ(image.text(17, 88, 3), zeros(3));
    EXPECT_EQ(image.text(16, 88, 3), zeros(3));
    EXPECT_EQ(image.text(17, 132, 34), image.text(16, 132, 34)) << "same path tables and root";
    EXPECT_EQ(image.sector(18)[0], 2) << "then Joliet";
    // The path table names the directory as its records do: its long ISO name.
    const std::uint8_t* table = image.sector(plan().isoL);
    // The root's path table entry is 10 bytes long, so the second entry's name length sits at byte
    // 10 and its name at byte 18.
    EXPECT_EQ(table[10], 19);
    EXPECT_EQ(image.text(plan().isoL, 18, 19), "LONG DIRECTORY NAME");
}

// Created as abcd, abc, then x under abc. The path table sorts each level by name, so abc (sector
// dirs + 2) comes before abcd (dirs + 1). x names parent number 2, which is abc.
TEST_F(Structures, PathTablesInBothByteOrders) {
    for (const char16_t* name : {u"abcd", u"abc"})
        ASSERT_NE(engine_.createDir(u"\\", name), 0);
    ASSERT_NE(engine_.createDir(u"\\abc", u"x"), 0);
    const ImageBytes image = build();
    // Order: root, abc, abcd (names sorted), x (next level). Directory area: root, abcd, abc, x.
    const std::uint32_t dirs = plan().isoDirStart;
    const std::string little = image.text(plan().isoL, 0, 50);
    // Each entry is name length, a zero attribute length, a 4-byte extent, a 2-byte parent number
    // and the name. An odd-length name gets one pad byte. That gives root 10, ABC 12, ABCD 12 and
    // X 10, for 44 bytes.
    const std::string expectedLittle =
        std::string("\x01\x00", 2) + std::string(1, char(dirs)) + zeros(3) +
        std::string("\x01\x00\x00\x00", 4) + std::string("\x03\x00", 2) +
        std::string(1, char(dirs + 2)) + zeros(3) + std::string("\x01\x00", 2) + "ABC" + zeros(1) +
        std::string("\x04\x00", 2) + std::string(1, char(dirs + 1)) + zeros(3) +
        std::string("\x01\x00", 2) + "ABCD" + std::string("\x01\x00", 2) +
        std::string(1, char(dirs + 3)) + zeros(3) + std::string("\x02\x00", 2) + "X" + zeros(1);
    EXPECT_EQ(little.substr(0, expectedLittle.size()), expectedLittle);
    EXPECT_EQ(plan().isoPathTableSize, expectedLittle.size());
    EXPECT_EQ(little.substr(expectedLittle.size()), zeros(50 - expectedLittle.size()));

    // The M table holds the same entries big-endian. The second entry starts at byte 10 and x's
    // entry at 10 + 12 + 12 = 34.
    const std::uint8_t* big = image.sector(plan().isoM);
    EXPECT_EQ(be32(big + 2), dirs);
    EXPECT_EQ(be16(big + 6), 1u);
    EXPECT_EQ(be32(big + 10 + 2), dirs + 2);
    EXPECT_EQ(be16(big + 34 + 6), 2u) << "x's parent is abc, number 2";

    const std::uint8_t* joliet = image.sector(plan().jolietL);
    EXPECT_EQ(joliet[10], 6);
    EXPECT_EQ(le32(joliet + 12), plan().jolietDirStart + 2);
    EXPECT_EQ(image.text(plan().jolietL, 18, 6), utf16Be(u"abc"));
    // Joliet names take two bytes a character, so abc is 6 bytes. The entries come to root 10, abc
    // 14, abcd 16 and x 10.
    EXPECT_EQ(plan().jolietPathTableSize, 10u + 14 + 16 + 10);
}

TEST_F(Structures, DirectoryRecordsOfFilesAndFolders) {
    addFile(u"\\", u"readme.txt", std::string(5000, 'r'));
    addFile(u"\\", u"Makefile", "all:");
    addFile(u"\\", u"empty.txt", "");
    engine_.createDir(u"\\", u"docs");
    entry(u"\\", u"empty.txt").attributes |= dw::kAttributeHidden;
    const ImageBytes image = build();
    const std::uint8_t* dir = image.sector(plan().isoDirStart);
    // "." and "..": the root itself, dates zero.
    EXPECT_EQ(dir[0], 34);
    EXPECT_EQ(both32(dir + 2), plan().isoDirStart);
    EXPECT_EQ(both32(dir + 10), 2048);
    EXPECT_EQ(image.text(plan().isoDirStart, 18, 7), zeros(7));
    EXPECT_EQ(dir[25], 2);
    EXPECT_EQ(dir[33], 0);
    EXPECT_EQ(dir[34 + 33], 1);

    // Records follow "." and ".." at byte 68, in the order the entries were added. readme.txt
    // (5000 bytes) takes data sectors 0 to 2, so Makefile starts at 3. The hidden empty file has
    // extent 0, length 0 and flag 1. docs is a directory, flag 2, in the next directory sector.
    struct Record {
        std::string name;
        std::uint32_t extent;
        std::uint32_t length;
        std::uint8_t flags;
    } expected[] = {
        {"README.TXT", plan().dataStart + 0, 5000, 0},
        {"MAKEFILE.", plan().dataStart + 3, 4, 0},
        {"EMPTY.TXT", 0, 0, 1},
        {"DOCS", plan().isoDirStart + 1, 2048, 2},
    };
    std::size_t at = 68;
    for (const auto& r : expected) {
        const std::uint8_t* record = dir + at;
        const std::size_t n = r.name.size();
        // A record is 33 bytes plus the name, plus one pad byte when the name length is even. For
        // example, "README.TXT" (10) gives 44 and "MAKEFILE." (9) gives 42.
        EXPECT_EQ(record[0], 33 + n + (n % 2 == 0 ? 1 : 0)) << r.name;
        EXPECT_EQ(both32(record + 2), r.extent) << r.name;
        EXPECT_EQ(both32(record + 10), r.length) << r.name;
        EXPECT_EQ(record[25], r.flags) << r.name;
        EXPECT_EQ(both16(record + 28), 1) << r.name;
        EXPECT_EQ(record[32], n);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 33), n), r.name);
        if (n % 2 == 0) {
            EXPECT_EQ(record[33 + n], 0) << "padding byte of " << r.name;
        }
        at += record[0];
    }
    EXPECT_EQ(image.text(plan().isoDirStart, at, 2048 - at), zeros(2048 - at));

    // Joliet records hold UTF-16 names: readme.txt is 20 bytes, 33 + 20 + 1 pad = 54. The
    // extensionless Makefile gains a trailing dot here too, 9 characters in 18 bytes.
    const std::uint8_t* joliet = image.sector(plan().jolietDirStart) + 68;
    EXPECT_EQ(joliet[0], 34 + 2 * 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(joliet + 33), 20), utf16Be(u"readme.txt"));
    joliet += joliet[0];
    EXPECT_EQ(joliet[32], 18);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(joliet + 33), 18), utf16Be(u"Makefile."));
}

// Each record carries the offset of its own local time: winter and summer differ by an hour.
TEST_F(Structures, RecordingDatesCarryTheirOwnUtcOffset) {
    // The scope sets a Central European zone for this test, so each local time differs from UTC.
    TimeZoneScope zone(kCentralEurope);
    addFile(u"\\", u"winter.txt", "w");
    addFile(u"\\", u"summer.txt", "s");
    temp_.setModified("src/0", 1'673'784'000); // 2023-01-15 12:00:00 UTC
    temp_.setModified("src/1", 1'689'422'400); // 2023-07-15 12:00:00 UTC
    // Re-insert with replacing on, so that the entries take the new times.
    engine_.setReplaceFile(true);
    engine_.insertFileWithName(u"\\", {temp_ / "src/0", true}, u"winter.txt", u"", {});
    engine_.insertFileWithName(u"\\", {temp_ / "src/1", true}, u"summer.txt", u"", {});
    const ImageBytes image = build();
    const std::uint8_t* records = image.sector(plan().isoDirStart) + 68;
    // The seven bytes are years since 1900, month, day, hour, minute, second and the UTC offset in
    // 15-minute steps. Winter noon UTC is 13:00 with offset 4 (one hour). Summer noon is 14:00
    // with offset 8.
    const std::uint8_t winter[] = {123, 1, 15, 13, 0, 0, 4};
    const std::uint8_t summer[] = {123, 7, 15, 14, 0, 0, 8};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records + 18), 7),
              std::string(reinterpret_cast<const char*>(winter), 7));
    records += records[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(records + 18), 7),
              std::string(reinterpret_cast<const char*>(summer), 7));
}

TEST_F(Structures, BootRecordAndCatalogForEachBootImageSize) {
    struct Case {
        std::uint64_t size;
        std::uint8_t mediaType;
        std::uint16_t sectorCount;
    } cases[] = {{2048, 0, 4}, {1'228'800, 1, 1}, {1'474'560, 2, 1}, {2'949'120, 3, 1}};
    for (const auto& c : cases) {
        ImageEngine engine;
        engine.setUdfBridge(false);
        std::string content(c.size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7 + 3);
        const std::string boot = temp_.writeFile("boot.img", content);
        ASSERT_EQ(engine.setBootImage(boot.c_str()), 1);
        engine.prepare();
        const dw::ImagePlan& plan = *engine.plan();
        const ImageBytes image = produceImage(engine);
        // The El Torito boot record has type 0 and "CD001", and its system identifier is padded
        // with zeros to 32 bytes. The catalog's sector follows at byte 71.
        EXPECT_EQ(image.text(17, 0, 39), std::string("\0CD001\x01"
                                                     "EL TORITO SPECIFICATION",
                                                     30) +
                                             zeros(9));
        EXPECT_EQ(le32(image.sector(17) + 71), plan.bootCatalogSector);
        const std::uint8_t* catalog = image.sector(plan.bootCatalogSector);
        std::uint32_t sum = 0;
        for (int i = 0; i < 32; i += 2)
            sum += le16(catalog + i);
        // The validation entry's checksum word makes its sixteen little-endian words add to 0
        // modulo 65536.
        EXPECT_EQ(sum & 0xFFFF, 0u) << "the validation entry's words sum to 0";
        EXPECT_EQ(catalog[0], 1);
        EXPECT_EQ(catalog[30], 0x55);
        EXPECT_EQ(catalog[31], 0xAA);
        // 0x88 marks the default entry as bootable. Byte 33 is the media type, 38 the sector count
        // and 40 the image's sector.
        EXPECT_EQ(catalog[32], 0x88);
        EXPECT_EQ(catalog[33], c.mediaType);
        EXPECT_EQ(le16(catalog + 38), c.sectorCount);
        EXPECT_EQ(le32(catalog + 40), plan.bootImageSector);
        EXPECT_EQ(image.text(plan.bootImageSector, 0, c.size), content) << c.size;
    }
}

// A later session: every location counts from the disc sector where the image starts, the
// El Torito pointers too; imported data keeps its old sector.
TEST_F(Structures, ASecondSessionCountsFromItsStart) {
    const std::string boot = temp_.writeFile("boot.img", std::string(2048, 'b'));
    ASSERT_EQ(engine_.setBootImage(boot.c_str()), 1);
    addFile(u"\\", u"new.txt", "new data");
    dw::FileDescription old;
    old.name = u"old.txt";
    old.size = 3000;
    dw::EntrySource oldSource;
    oldSource.importedExtent = 500;
    engine_.layout().addFileNode(engine_.layout().root(), old, oldSource);
    // Both origin values are 20000, so each written address is that value plus the planned sector,
    // including the volume size. The imported file's 500 is written unchanged.
    constexpr std::uint32_t start = 20'000;
    const ImageBytes image = build({start, start});
    EXPECT_EQ(both32(image.sector(16) + 80), start + plan().imageSize);
    EXPECT_EQ(le32(image.sector(16) + 140), start + plan().isoL);
    EXPECT_EQ(be32(image.sector(16) + 148), start + plan().isoM);
    EXPECT_EQ(both32(image.sector(16) + 158), start + plan().isoDirStart);
    EXPECT_EQ(le32(image.sector(plan().isoL) + 2), start + plan().isoDirStart);
    EXPECT_EQ(le32(image.sector(17) + 71), start + plan().bootCatalogSector);
    EXPECT_EQ(le32(image.sector(plan().bootCatalogSector) + 40), start + plan().bootImageSector);
    const std::uint8_t* records = image.sector(plan().isoDirStart);
    EXPECT_EQ(both32(records + 2), start + plan().isoDirStart) << "the root's \".\"";
    const std::uint8_t* file = records + 68;
    EXPECT_EQ(both32(file + 2), start + plan().dataStart + entry(u"\\", u"new.txt").extent);
    // old.txt was added after new.txt, so its record follows directly.
    const std::uint8_t* imported = file + file[0];
    EXPECT_EQ(both32(imported + 2), 500) << "imported data keeps its sector";
    EXPECT_EQ(both32(imported + 10), 3000);
    EXPECT_EQ(both32(image.sector(plan().jolietDirStart) + 68 + 2),
              start + plan().dataStart + entry(u"\\", u"new.txt").extent);
}

} // namespace
