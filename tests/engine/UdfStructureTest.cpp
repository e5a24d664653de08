// The UDF bridge checked with a small ECMA-167 verifier of its own: tags, CRCs, locations, the
// volume structures, file entries, identifier descriptors, allocation descriptors and a later
// session's logical blocks.

#include "ImageBytes.h"
#include "ProducedImage.h"
#include "TempFolder.h"
#include "TimeZoneScope.h"

#include "engine/layout/LayoutDir.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dw::ImageEngine;
using namespace testing_support;

// CRC-CCITT computed bit by bit, independent of the engine's table.
std::uint16_t crcBitwise(const std::uint8_t* data, std::size_t length) {
    // Processes each byte most significant bit first from an initial value of 0: the byte is XORed
    // into the high half, and each of eight left shifts that carries out a 1 also XORs in 0x1021.
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

// Checks a descriptor tag: identifier, version, checksum, serial number, CRC and location.
void expectTag(const std::uint8_t* d, std::uint16_t id, std::uint32_t location,
               const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(le16(d), id);
    // Bytes 2–3 must hold 2 in every descriptor checked here.
    EXPECT_EQ(le16(d + 2), 2u);
    // The checksum is the byte sum, modulo 256, of the 16 tag bytes except byte 4, which holds it.
    std::uint8_t sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4)
            sum = static_cast<std::uint8_t>(sum + d[i]);
    EXPECT_EQ(d[4], sum) << "tag checksum";
    EXPECT_EQ(le16(d + 6), 1u) << "serial number";
    // Bytes 10–11 give how many bytes after the 16-byte tag the CRC covers.
    EXPECT_EQ(le16(d + 8), crcBitwise(d + 16, le16(d + 10))) << "CRC";
    // The expected location is a logical block: for volume structures the disc sector, for
    // partition contents the sector minus 257, as the callers pass it.
    EXPECT_EQ(le32(d + 12), location) << "tag location";
}

// A fixed field of `field` bytes whose last byte holds the used length. The result is that many
// bytes from the start, lead byte included, e.g. 31 bytes for 15 UTF-16 characters in a 32-byte
// field.
std::string dstring(const std::uint8_t* at, std::size_t field) {
    return std::string(reinterpret_cast<const char*>(at), at[field - 1]);
}

struct ShortAd {
    std::uint32_t length;
    std::uint32_t position;
};

// Reads the allocation byte count at offset 172, then 8-byte pairs of length and position from
// offset 176. The first zero length after at least one descriptor ends the list; a zero-length
// first descriptor, as an empty file has, is kept and also ends it.
std::vector<ShortAd> allocation(const std::uint8_t* fileEntry) {
    std::vector<ShortAd> ads;
    const std::uint32_t bytes = le32(fileEntry + 172);
    for (std::uint32_t at = 0; at + 8 <= bytes; at += 8) {
        const std::uint32_t length = le32(fileEntry + 176 + at);
        if (length == 0 && !ads.empty())
            break;
        ads.push_back({length, le32(fileEntry + 176 + at + 4)});
        if (length == 0)
            break;
    }
    return ads;
}

class Udf : public ::testing::Test {
protected:
    // Each source is a fresh sparse file named by a running number under src, so any size costs no
    // disk space; the first is src/0, the next src/1.
    std::int32_t addFile(const std::u16string& dir, const std::u16string& name,
                         std::uint64_t size) {
        const std::string source = temp_.makeSparseFile("src/" + std::to_string(next_++), size);
        return engine_.insertFileWithName(dir, {source, true}, name, u"", {});
    }
    // prepare must succeed; the returned plan supplies the sector numbers the checks compare
    // against.
    const dw::ImagePlan& prepare() {
        EXPECT_NE(engine_.prepare(), 0);
        return *engine_.plan();
    }

    TempFolder temp_;
    ImageEngine engine_;
    int next_ = 0;
};

TEST_F(Udf, VolumeStructuresOfAnEmptyLayout) {
    engine_.volumeId().set("Backup #1");
    const dw::ImagePlan& plan = prepare();
    const ImageBytes image = produceImage(engine_);
    // Sectors 19–21 each hold a zero byte, a five-letter identifier and byte 1, then zeros to the
    // end of the sector.
    const char* recognition[] = {"BEA01", "NSR02", "TEA01"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(image.text(19 + i, 0, 7), std::string(1, '\0') + recognition[i] + "\x01");
        EXPECT_EQ(image.text(19 + i, 7, 2041), std::string(2041, '\0'));
    }
    // Tag identifiers in the order both descriptor sequences hold them: the main copy at sectors
    // 32–37, the reserve copy at 48–53.
    const std::uint16_t sequence[] = {1, 6, 5, 7, 4, 8};
    for (std::uint32_t i = 0; i < 6; ++i) {
        expectTag(image.sector(32 + i), sequence[i], 32 + i, "main sequence");
        expectTag(image.sector(48 + i), sequence[i], 48 + i, "reserve sequence");
        EXPECT_EQ(image.text(32 + i, 16, 496), image.text(48 + i, 16, 496))
            << "the reserve copy differs only in its tag";
    }
    // Gaps between the structures must stay wholly zero.
    for (std::uint32_t empty : {22u, 31u, 38u, 47u, 54u, 63u, 66u, 255u})
        EXPECT_EQ(image.text(empty, 0, 2048), std::string(2048, '\0')) << empty;

    const std::uint8_t* pvd = image.sector(32);
    EXPECT_EQ(dstring(pvd + 24, 32), std::string("\x10") + utf16Be(u"Backup #1"));
    EXPECT_EQ(dstring(pvd + 72, 128), "\x08"
                                      "0CFE90CB");
    EXPECT_EQ(image.text(32, 389, 21), "*Plinthcraft TessaUDF");
    const std::uint8_t* lvd = image.sector(33);
    // The logical block size; 4096 and 8192 below are two and four such blocks, the second pair
    // placing the integrity sequence at sector 64.
    EXPECT_EQ(le32(lvd + 212), 2048u);
    EXPECT_EQ(image.text(33, 217, 19), "*OSTA UDF Compliant");
    EXPECT_EQ(image.text(33, 240, 3), "\x50\x01\x03");
    EXPECT_EQ(le32(lvd + 248), 4096u);
    EXPECT_EQ(le32(lvd + 252), 0u) << "the file set at logical block 0";
    EXPECT_EQ(le32(lvd + 432), 8192u);
    EXPECT_EQ(le32(lvd + 436), 64u);
    const std::uint8_t* partition = image.sector(34);
    EXPECT_EQ(image.text(34, 25, 6), "+NSR02");
    EXPECT_EQ(le32(partition + 184), 1u) << "read only";
    // The partition starts at disc sector 257 and ends before the closing anchor at 287: 288 − 258
    // = 30 sectors, the same count recorded at integrity offset 84.
    EXPECT_EQ(le32(partition + 188), 257u);
    EXPECT_EQ(le32(partition + 192), 288u - 258u);

    const std::uint8_t* integrity = image.sector(64);
    expectTag(integrity, 9, 64, "integrity");
    EXPECT_EQ(le32(integrity + 28), 1u) << "closed";
    EXPECT_EQ(le64(integrity + 40), 17u) << "next unique ID";
    EXPECT_EQ(le32(integrity + 84), 30u);
    EXPECT_EQ(le32(integrity + 120), 0u) << "files";
    EXPECT_EQ(le32(integrity + 124), 1u) << "directories";
    EXPECT_EQ(le16(integrity + 128), 0x0150u);
    expectTag(image.sector(65), 8, 65, "integrity terminator");

    for (std::uint32_t anchor : {256u, 287u}) {
        expectTag(image.sector(anchor), 2, anchor, "anchor");
        // Each anchor points at both sequences: 32768 bytes is 16 sectors, from sector 32 for the
        // main copy and 48 for the reserve.
        EXPECT_EQ(le32(image.sector(anchor) + 16), 32768u);
        EXPECT_EQ(le32(image.sector(anchor) + 20), 32u);
        EXPECT_EQ(le32(image.sector(anchor) + 28), 48u);
    }
    const std::uint8_t* fileSet = image.sector(257);
    expectTag(fileSet, 256, 0, "file set");
    // The file set sits at the partition start, logical block 0, and names the root's file entry
    // by its logical block.
    EXPECT_EQ(le32(fileSet + 404), plan.udf.feAreaStart - 257) << "the root's file entry";
    EXPECT_EQ(dstring(fileSet + 304, 32), std::string("\x10") + utf16Be(u"Backup #1"));
    expectTag(image.sector(258), 8, 1, "file set terminator");

    // In an empty layout the root's file entry is at sector 265 and its identifier stream, just
    // the 40-byte parent identifier, at 266; the parent refers back to block 265 − 257 = 8.
    const std::uint8_t* root = image.sector(265);
    expectTag(root, 261, 265 - 257, "root file entry");
    EXPECT_EQ(root[27], 4) << "directory";
    EXPECT_EQ(le16(root + 48), 1u) << "link count";
    EXPECT_EQ(le64(root + 56), 40u);
    EXPECT_EQ(le64(root + 160), 0u) << "the root's unique ID";
    ASSERT_EQ(allocation(root).size(), 1u);
    EXPECT_EQ(allocation(root)[0].length, 40u);
    EXPECT_EQ(allocation(root)[0].position, 266u - 257);
    const std::uint8_t* parent = image.sector(266);
    expectTag(parent, 257, 266 - 257, "parent identifier");
    EXPECT_EQ(parent[18], 10) << "directory and parent";
    EXPECT_EQ(parent[19], 0);
    EXPECT_EQ(le32(parent + 24), 265u - 257) << "the root is its own parent";
    EXPECT_EQ(image.text(266, 40, 2008), std::string(2008, '\0'));
}

TEST_F(Udf, FilesGetUniqueIdsAndTheirDataExtents) {
    addFile(u"\\", u"one.txt", 3000);
    addFile(u"\\", u"two.txt", 10);
    addFile(u"\\", u"empty.txt", 0);
    const dw::ImagePlan& plan = prepare();
    const ImageBytes image = produceImage(engine_);
    const std::uint8_t* integrity = image.sector(64);
    EXPECT_EQ(le32(integrity + 120), 3u);
    EXPECT_EQ(le32(integrity + 124), 1u);
    // Three files move the next unique ID from the empty layout's 17 to 20, one each.
    EXPECT_EQ(le64(integrity + 40), 20u);
    const std::uint32_t first = plan.udf.feAreaStart + 2; // after the root's entry and identifiers
    // 3000 bytes take two data sectors, so the 10-byte file starts at dataStart + 2 and the empty
    // file records position 0; positions are logical blocks, hence the minus 257.
    struct Case {
        std::uint64_t size;
        std::uint32_t position;
    } cases[] = {{3000, plan.dataStart - 257}, {10, plan.dataStart + 2 - 257}, {0, 0}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint8_t* fe = image.sector(first + i);
        expectTag(fe, 261, first + i - 257, "file entry");
        EXPECT_EQ(fe[27], 5) << "file";
        EXPECT_EQ(le32(fe + 44), 0x14A5u);
        EXPECT_EQ(le16(fe + 48), 1u);
        EXPECT_EQ(le64(fe + 56), cases[i].size);
        // Recorded blocks round up: 3000 → 2, 10 → 1, 0 → 0.
        EXPECT_EQ(le64(fe + 64), (cases[i].size + 2047) / 2048);
        EXPECT_EQ(le64(fe + 160), 16u + i);
        // The allocation area fills the rest of the sector: 176 + 1872 = 2048.
        EXPECT_EQ(le32(fe + 172), 1872u);
        ASSERT_FALSE(allocation(fe).empty());
        EXPECT_EQ(allocation(fe)[0].length, cases[i].size);
        EXPECT_EQ(allocation(fe)[0].position, cases[i].position);
    }
}

TEST_F(Udf, VolumeIdentifierDstrings) {
    struct Case {
        const char16_t* id;
        std::string text;
    } cases[] = {
        {u"Twenty characters id", "\x10" + utf16Be(u"Twenty characte")},
        {u"", std::string("\x10")},
    };
    // The engine is reused with a new identifier each round. The 20-character identifier is cut to
    // 15 characters in every field: lead byte + 15 × 2 = 31 bytes plus the length byte fill the
    // 32-byte fields, and the 128-byte fields get the same text.
    for (const auto& c : cases) {
        engine_.volumeId().setWide(c.id);
        prepare();
        const ImageBytes image = produceImage(engine_);
        EXPECT_EQ(dstring(image.sector(32) + 24, 32), c.text);
        EXPECT_EQ(dstring(image.sector(33) + 84, 128), c.text);
        EXPECT_EQ(dstring(image.sector(36) + 116, 128), c.text);
        EXPECT_EQ(dstring(image.sector(257) + 112, 128), c.text);
        EXPECT_EQ(dstring(image.sector(257) + 304, 32), c.text);
    }
}

// One short allocation descriptor holds at most 2^30 - 1 bytes: larger files take several,
// each but the last a whole number of sectors, at consecutive positions.
TEST_F(Udf, LargeFilesTakeSeveralAllocationDescriptors) {
    // The largest whole number of sectors below 2^30: 1,073,741,824 − 2048 = 1,073,739,776.
    constexpr std::uint32_t piece = (1u << 30) - 2048;
    // Exactly 2^30 needs a second descriptor of one sector; 0xFFFFFFFF takes four pieces plus
    // 4,294,967,295 − 4 × 1,073,739,776 = 8,191 bytes.
    struct Case {
        std::uint64_t size;
        std::vector<std::uint32_t> lengths;
    } cases[] = {
        {(1u << 30) - 1, {(1u << 30) - 1}},
        {1u << 30, {piece, 2048}},
        {3u << 29, {piece, (3u << 29) - piece}},
        {0xFFFF'FFFFull, {piece, piece, piece, piece, 0xFFFF'FFFFu - 4 * piece}},
    };
    for (const auto& c : cases) {
        ImageEngine engine;
        // The same sparse source is truncated to each case's size, with a fresh engine per case.
        const std::string source = temp_.makeSparseFile("big.bin", c.size);
        ASSERT_NE(engine.insertFileWithName(u"\\", {source, true}, u"big.bin", u"", {}), 0);
        engine.prepare();
        const dw::ImagePlan& plan = *engine.plan();
        // The head is produced up to dataStart, which is enough to reach the file entry.
        const ImageBytes head = produceHead(engine, plan.dataStart);
        const std::uint8_t* fe = head.sector(plan.udf.feAreaStart + 2);
        expectTag(fe, 261, plan.udf.feAreaStart + 2 - 257, "file entry");
        EXPECT_EQ(le64(fe + 56), c.size);
        const auto ads = allocation(fe);
        ASSERT_EQ(ads.size(), c.lengths.size()) << c.size;
        std::uint32_t position = plan.dataStart - 257;
        for (std::size_t i = 0; i < ads.size(); ++i) {
            EXPECT_EQ(ads[i].length, c.lengths[i]) << c.size << " piece " << i;
            EXPECT_EQ(ads[i].position, position) << c.size << " piece " << i;
            // Each descriptor but the last is a whole number of sectors, so the next position
            // advances by length / 2048.
            position += ads[i].length / 2048;
        }
    }
}

// 40 identifier descriptors of 64 bytes behind the 40-byte parent: the 32nd begins at byte
// 2024 and runs into the next sector; each carries the block it begins in.
TEST_F(Udf, IdentifierDescriptorsRunOnAcrossSectorEnds) {
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        // Names run from F0000000.TXT to F0000039.TXT, 12 characters each: 1 + 12 × 2 = 25 name
        // bytes, and 38 + 25 = 63 is padded to a 64-byte descriptor.
        ASSERT_NE(addFile(u"\\", std::u16string(name, name + 12), 1), 0);
    }
    const dw::ImagePlan& plan = prepare();
    const ImageBytes image = produceImage(engine_);
    const std::uint32_t fidSector = plan.udf.feAreaStart + 1;
    EXPECT_EQ(plan.udf.nodes[0].fidBytes, 40u + 40 * 64);
    // The identifiers fill 40 + 40 × 64 = 2600 bytes, so two sectors are read as one stream.
    std::vector<std::uint8_t> stream(image.sector(fidSector), image.sector(fidSector) + 4096);
    std::size_t at = 40;
    for (int i = 0; i < 40; ++i) {
        const std::uint8_t* fid = stream.data() + at;
        // Identifier 31, which begins at byte 2024, still carries the first sector's block.
        const std::uint32_t block = fidSector - 257 + static_cast<std::uint32_t>(at / 2048);
        expectTag(fid, 257, block, "identifier " + std::to_string(i));
        EXPECT_EQ(fid[18], 0) << "a file";
        EXPECT_EQ(fid[19], 25);
        // nodes[0] is the root, so file i's entry is nodes[i + 1].
        EXPECT_EQ(le32(fid + 24), plan.udf.nodes[i + 1].feSector - 257);
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(fid + 38), 25),
                  std::string("\x10").append(utf16Be(std::u16string(name, name + 12))));
        at += 64;
    }
    // The rest of the second sector past byte 2600 stays zero.
    EXPECT_EQ(std::string(stream.begin() + at, stream.end()), std::string(4096 - at, '\0'));
}

TEST_F(Udf, DirectoriesLinkTheirParentsAndChildren) {
    ASSERT_NE(engine_.createDir(u"\\", u"a"), 0);
    ASSERT_NE(engine_.createDir(u"\\", u"b"), 0);
    ASSERT_NE(engine_.createDir(u"\\a", u"c"), 0);
    const dw::ImagePlan& plan = prepare();
    const ImageBytes image = produceImage(engine_);
    const auto& nodes = plan.udf.nodes; // root, a, c, b
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(le16(image.sector(nodes[0].feSector) + 48), 3u) << "root: 1 + a and b";
    EXPECT_EQ(le16(image.sector(nodes[1].feSector) + 48), 2u) << "a: 1 + c";
    // a's identifier stream starts with its parent identifier; c's follows at byte 40.
    const std::uint8_t* ofA = image.sector(nodes[1].fidSector());
    EXPECT_EQ(ofA[18], 10);
    EXPECT_EQ(le32(ofA + 24), nodes[0].feSector - 257) << "a's parent is the root";
    EXPECT_EQ(ofA[40 + 18], 2) << "c is a directory";
    EXPECT_EQ(le32(ofA + 40 + 24), nodes[2].feSector - 257);
}

TEST_F(Udf, FileTimesCarryTheirUtcOffset) {
    // Central European summer time is two hours ahead in July, so 12:00 UTC reads 14:00 local with
    // a 120-minute offset.
    TimeZoneScope zone(kCentralEurope);
    addFile(u"\\", u"summer.txt", 1);
    temp_.setModified("src/0", 1'689'422'400); // 2023-07-15 12:00:00 UTC
    // With replacing on, a later summer.txt takes the place of the earlier one, so a single file
    // entry remains; the last insertion reads src/1 after its time was set.
    engine_.setReplaceFile(true);
    addFile(u"\\", u"summer.txt", 1);
    temp_.setModified("src/1", 1'689'422'400);
    engine_.insertFileWithName(u"\\", {temp_ / "src/1", true}, u"summer.txt", u"", {});
    const dw::ImagePlan& plan = prepare();
    const ImageBytes image = produceImage(engine_);
    const std::uint8_t* fe = image.sector(plan.udf.feAreaStart + 2);
    for (std::size_t at : {72, 84, 96}) {
        EXPECT_EQ(le16(fe + at), 0x1000u | 120u) << "local time, 120 minutes east";
        EXPECT_EQ(le16(fe + at + 2), 2023u);
        EXPECT_EQ(fe[at + 6], 14) << "14:00 local";
    }
    EXPECT_EQ(le16(image.sector(plan.udf.feAreaStart) + 72), 0x1000u) << "directories: UTC";
}

// A later session at sector 30,000: the partition still starts at disc sector 257 and grows by
// the start; every logical block and outside location grows by the base.
TEST_F(Udf, ASecondSessionShiftsEveryLocationByItsBase) {
    addFile(u"\\", u"new.txt", 5000);
    dw::FileDescription old;
    old.name = u"old.txt";
    old.size = 4096;
    dw::EntrySource oldSource;
    oldSource.importedExtent = 1000;
    engine_.layout().addFileNode(engine_.layout().root(), old, oldSource);
    const dw::ImagePlan& plan = prepare();
    constexpr std::uint32_t base = 30'000;
    // Both members are the base, so every tag location and logical block grows by 30,000 while
    // sector offsets within the produced image stay as in a first session.
    const ImageBytes image = produceImage(engine_, {base, base});
    const std::uint16_t sequence[] = {1, 6, 5, 7, 4, 8};
    for (std::uint32_t i = 0; i < 6; ++i)
        expectTag(image.sector(32 + i), sequence[i], base + 32 + i, "main sequence");
    EXPECT_EQ(le32(image.sector(34) + 188), 257u);
    // The partition start stays 257, while its length grows by the base to reach the session's
    // end.
    EXPECT_EQ(le32(image.sector(34) + 192), base + plan.udf.partitionLength);
    EXPECT_EQ(le32(image.sector(33) + 252), base) << "the file set's logical block";
    EXPECT_EQ(le32(image.sector(33) + 436), base + 64);
    expectTag(image.sector(64), 9, base + 64, "integrity");
    EXPECT_EQ(le32(image.sector(64) + 84), base + plan.udf.partitionLength);
    expectTag(image.sector(256), 2, base + 256, "anchor");
    EXPECT_EQ(le32(image.sector(256) + 20), base + 32);
    // The closing anchor is the session's last sector.
    expectTag(image.sector(plan.imageSize - 1), 2, base + plan.imageSize - 1, "closing anchor");
    expectTag(image.sector(257), 256, base, "file set");
    EXPECT_EQ(le32(image.sector(257) + 404), base + plan.udf.feAreaStart - 257);

    const std::uint8_t* root = image.sector(plan.udf.feAreaStart);
    expectTag(root, 261, base + plan.udf.feAreaStart - 257, "root");
    EXPECT_EQ(allocation(root)[0].position, base + plan.udf.feAreaStart + 1 - 257);
    const std::uint8_t* fresh = image.sector(plan.udf.feAreaStart + 2);
    EXPECT_EQ(allocation(fresh)[0].position, base + plan.dataStart - 257);
    const std::uint8_t* imported = image.sector(plan.udf.feAreaStart + 3);
    EXPECT_EQ(allocation(imported)[0].position, 1000u - 257) << "old data keeps its block";
}

} // namespace
