// The pieces a disc is decoded with: directory records and their lengths, recording times,
// record names, volume descriptors, disc paths and the names on them, the kernel's CD-ROM answers
// and the UDF recognition.

#include "CraftedImage.h"
#include "MemorySource.h"

#include "discfs/CdromAnswers.h"
#include "discfs/DirectoryEntry.h"
#include "discfs/DirectoryRecord.h"
#include "discfs/DiscNames.h"
#include "discfs/DiscPath.h"
#include "discfs/RecordName.h"
#include "discfs/UdfDetection.h"
#include "discfs/VolumeDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace discfs;
using discfstest::CraftedImage;
using discfstest::Record;

// Lays `r` at `offset` in sector 0 of a fresh crafted image and returns the image's bytes, which
// the callers read as a single 2048-byte sector.
std::vector<std::uint8_t> sectorWith(const Record& r, std::size_t offset = 0) {
    CraftedImage image(1);
    image.record(0, offset, r);
    return image.bytes();
}

TEST(DirectoryRecordDecoding, LengthsAreCheckedAgainstTheSectorAndTheRecord) {
    struct Case {
        const char* what;
        std::size_t offset;
        // Applied to the sector after the record is laid, so each case breaks one field of an
        // otherwise valid record.
        std::function<void(std::vector<std::uint8_t>&)> damage;
        RecordCheck expected;
    };
    // The record is 33 fixed bytes plus the 7-byte name "A.TXT;1", 40 bytes in all, and its
    // name-length byte sits at offset 32 of the record.
    const Record valid = Record::file("A.TXT;1", 30, 5);
    // Lengths 33 and 1 are refused as too short; a name length of 8 asks for 33 + 8 = 41 bytes of
    // a 40-byte record, and 0 or 255 likewise leave the name outside it.
    const Case cases[] = {
        {"a valid record", 0, [](auto&) {}, RecordCheck::Ok},
        {"a length byte of 0 ends the sector", 0, [](auto& s) { s[0] = 0; },
         RecordCheck::EndOfSector},
        {"no bytes left", 2048, [](auto&) {}, RecordCheck::EndOfSector},
        {"length 33", 0, [](auto& s) { s[0] = 33; }, RecordCheck::TooShort},
        {"length 1", 0, [](auto& s) { s[0] = 1; }, RecordCheck::TooShort},
        {"a record crossing the sector's end", 2010, [](auto&) {}, RecordCheck::PastSectorEnd},
        {"a length past the sector's end", 2000, [](auto& s) { s[2000] = 60; },
         RecordCheck::PastSectorEnd},
        {"an empty name", 0, [](auto& s) { s[32] = 0; }, RecordCheck::IdentifierOutside},
        {"a name longer than its record", 0, [](auto& s) { s[32] = 8; },
         RecordCheck::IdentifierOutside},
        {"a name of 255 bytes", 0, [](auto& s) { s[32] = 255; }, RecordCheck::IdentifierOutside},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> sector(2048, 0);
        // Only offsets up to 2008 hold the whole 40 bytes; the 2010 case gets 38 of them, and the
        // 2048 case none, so it keeps the all-zero sector.
        if (c.offset + 40 <= 2048) {
            sector = sectorWith(valid, c.offset);
        } else if (c.offset < 2048) {
            // The record as it would lie there, cut by the sector's end.
            const auto whole = sectorWith(valid);
            // For offset 2010 this copies 38 bytes, so the length byte still says 40 and the
            // decoder must see that 2010 + 40 passes 2048.
            std::memcpy(sector.data() + c.offset, whole.data(), 2048 - c.offset);
        }
        c.damage(sector);
        // A length byte of 0 and an offset at the sector's end both mean the sector's records are
        // over, which is not damage.
        EXPECT_EQ(decodeDirectoryRecord(sector, c.offset).check, c.expected) << c.what;
    }
}

TEST(DirectoryRecordDecoding, FieldsComeFromTheLittleEndianHalves) {
    // 0x82 sets the directory bit (0x02) and the multi-extent bit (0x80) of the ISO 9660 flags
    // byte.
    Record r = Record::folder("SUB", 0x01020304, 4096);
    r.extendedAttributeSectors = 2;
    r.flags = 0x82;
    auto sector = sectorWith(r, 100);
    // Byte 9 of a record is the last byte of the big-endian copy of the extent, so the decoder
    // must still give 0x01020304, read from bytes 2 to 5.
    sector[100 + 9] = 0xEE; // a big-endian half that disagrees
    const DecodedRecord d = decodeDirectoryRecord(sector, 100);
    ASSERT_EQ(d.check, RecordCheck::Ok);
    // The 33 fixed bytes plus the 3-byte name "SUB" make 36, and the name starts at 100 + 33 =
    // 133.
    EXPECT_EQ(d.record.length, 33 + 3);
    EXPECT_EQ(d.record.extent, 0x01020304u);
    EXPECT_EQ(d.record.dataLength, 4096u);
    EXPECT_EQ(d.record.extendedAttributeSectors, 2);
    EXPECT_TRUE(d.record.isDirectory());
    EXPECT_TRUE(d.record.isMultiExtent());
    EXPECT_EQ(std::string(d.record.identifier.begin(), d.record.identifier.end()), "SUB");
    EXPECT_EQ(d.record.identifier.data(), sector.data() + 133) << "the name points into the sector";
    // 4096 bytes are 2 sectors, and the 2 extended-attribute sectors before the data make 4.
    EXPECT_EQ(d.record.extentSectors(), 4u);
    // The extent ends at 0x01020304 + 4, so a volume of that many sectors holds it and one sector
    // fewer does not.
    EXPECT_TRUE(d.record.fitsVolume(0x01020304 + 4));
    EXPECT_FALSE(d.record.fitsVolume(0x01020304 + 3));
}

TEST(DirectoryRecordDecoding, ExtentsAtTheTopOfTheAddressRangeDoNotWrap) {
    // An extent of 0xFFFFFFFF bytes starting 16 sectors below 2^32 ends far past 2^32, where a
    // 32-bit sum would wrap to a small number and seem to fit.
    const auto sector = sectorWith(Record::file("BIG;1", 0xFFFFFFF0u, 0xFFFFFFFFu));
    const DecodedRecord d = decodeDirectoryRecord(sector, 0);
    ASSERT_EQ(d.check, RecordCheck::Ok);
    EXPECT_FALSE(d.record.fitsVolume(0xFFFFFFFFu));
}

TEST(RecordingTimes, BecomeUtcSecondsWithTheirOffset) {
    struct Case {
        RecordingTime time;
        std::int64_t utc;
    };
    // The last field is the offset from UTC in 15-minute steps: 23:13:20 at +4 (one hour) is
    // 22:13:20 UTC, the same 1,700,000,000 seconds, and -20 is five hours behind. An offset out of
    // range counts as UTC, and a zeroed or impossible date gives 0.
    const Case cases[] = {
        {{2023, 11, 14, 22, 13, 20, 0}, 1'700'000'000},
        {{2023, 11, 14, 23, 13, 20, 4}, 1'700'000'000},   // UTC+1
        {{2023, 11, 14, 17, 13, 20, -20}, 1'700'000'000}, // UTC-5
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{2000, 2, 29, 12, 0, 0, 0}, 951'825'600},
        {{2023, 11, 14, 22, 13, 20, 100}, 1'700'000'000}, // an offset no zone has: UTC
        {{1900, 0, 0, 0, 0, 0, 0}, 0},                    // not recorded
        {{2023, 13, 1, 0, 0, 0, 0}, 0},
        {{2023, 1, 1, 24, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time.utcSeconds(), c.utc)
            << c.time.year << '-' << c.time.month << '-' << c.time.day << ' ' << c.time.hour;
}

// A plain ISO 9660 name loses its version; a Joliet name keeps a ";" and digits at its end,
// which may be part of a name of Linux.
TEST(RecordNames, IsoNamesLoseTheVersionAndAllKeepTheirDots) {
    struct Case {
        std::string identifier;
        NameEncoding encoding;
        std::string name;
    };
    // Joliet names are UCS-2 and come out as UTF-8, and the emoji, given as a surrogate pair,
    // comes out as one character. ISO names drop a version of any number of digits, keep every
    // dot, and read bytes that are not valid UTF-8 as Latin-1. ";1", with nothing before the
    // semicolon, stays whole.
    const Case cases[] = {
        {discfstest::ucs2(u"Makefile."), NameEncoding::Joliet, "Makefile."},
        {discfstest::ucs2(u"x.txt."), NameEncoding::Joliet, "x.txt."},
        {discfstest::ucs2(u"report.txt;1"), NameEncoding::Joliet, "report.txt;1"},
        {discfstest::ucs2(u"r;2"), NameEncoding::Joliet, "r;2"},
        {discfstest::ucs2(u"r;2."), NameEncoding::Joliet, "r;2."},
        {discfstest::ucs2(u"Grüße.txt"), NameEncoding::Joliet, "Grüße.txt"},
        {discfstest::ucs2(u"日本語"), NameEncoding::Joliet, "日本語"},
        {discfstest::ucs2(u"\U0001F600.png"), NameEncoding::Joliet, "\U0001F600.png"},
        {discfstest::ucs2(u"a.b;x"), NameEncoding::Joliet, "a.b;x"},
        {"MAKEFILE.;1", NameEncoding::Iso, "MAKEFILE."},
        {"README.TXT;1", NameEncoding::Iso, "README.TXT"},
        {"README.TXT", NameEncoding::Iso, "README.TXT"},
        {"ARCHIVE..;12", NameEncoding::Iso, "ARCHIVE.."},
        {"CAF\xC9.TXT", NameEncoding::Iso, "CAFÉ.TXT"}, // Latin-1
        {"Grüße.txt", NameEncoding::Iso, "Grüße.txt"},  // valid UTF-8 stays
        {"...", NameEncoding::Iso, "..."},
        {";1", NameEncoding::Iso, ";1"},
    };
    for (const Case& c : cases) {
        // The string's bytes go in unsigned with their length, and the Joliet cases carry their
        // UCS-2 bytes the same way.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.identifier.data());
        EXPECT_EQ(decodeRecordName({bytes, c.identifier.size()}, c.encoding), c.name)
            << c.identifier;
    }
}

TEST(VolumeDescriptors, TheKindComesFromTypeEscapeAndVersion) {
    CraftedImage image(1);
    // A primary descriptor whose root is at sector 20 in a 40-sector volume, with the root coming
    // back as one 2048-byte sector.
    image.primary(0, "LABEL", 20, 40);
    auto primary = decodeVolumeDescriptor(image.bytes());
    ASSERT_TRUE(primary) << primary.error().text();
    ASSERT_TRUE(primary->volume);
    EXPECT_EQ(primary->volume->kind, DescriptorKind::Primary);
    EXPECT_EQ(primary->volume->label, "LABEL");
    EXPECT_EQ(primary->volume->volumeSectors, 40u);
    EXPECT_EQ(primary->volume->rootExtent, 20u);
    EXPECT_EQ(primary->volume->rootLength, 2048u);

    // The three escape sequences at offset 88 of a supplementary descriptor are the Joliet levels,
    // and each one alone makes the descriptor Joliet.
    for (const char* escape : {"%/@", "%/C", "%/E"}) {
        image.joliet(0, u"Backup #1 Grüße", 21, 40);
        std::memcpy(image.at(0, 88), escape, 3);
        auto joliet = decodeVolumeDescriptor(image.bytes());
        ASSERT_TRUE(joliet && joliet->volume) << escape;
        EXPECT_EQ(joliet->volume->kind, DescriptorKind::Joliet);
        EXPECT_EQ(joliet->volume->label, "Backup #1 Grüße");
    }

    image.joliet(0, u"X", 21, 40);
    // With no escape sequence, the supplementary descriptor is neither Joliet nor enhanced, and
    // its sector decodes as Other.
    std::memset(image.at(0, 88), 0, 3);
    auto other = decodeVolumeDescriptor(image.bytes());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->sector, DescriptorSector::Other) << "a supplementary descriptor of no kind";
    // Descriptor version 2 at byte 6 and file-structure version 2 at byte 881 turn the same
    // supplementary descriptor into an enhanced one.
    image.at(0)[6] = 2;
    image.at(0)[881] = 2;
    auto enhanced = decodeVolumeDescriptor(image.bytes());
    ASSERT_TRUE(enhanced && enhanced->volume);
    EXPECT_EQ(enhanced->volume->kind, DescriptorKind::Enhanced);

    image.terminator(0);
    EXPECT_EQ(decodeVolumeDescriptor(image.bytes())->sector, DescriptorSector::Terminator);
    // Byte 3 falls inside the standard identifier at bytes 1 to 5, so the sector is no longer ISO
    // 9660 at all.
    image.at(0)[3] = 'X';
    EXPECT_EQ(decodeVolumeDescriptor(image.bytes())->sector, DescriptorSector::NotIso);
}

TEST(VolumeDescriptors, ADamagedRootRecordOrBlockSizeIsAnError) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        DiscErrorKind expected;
    };
    // The root directory record starts at offset 156 of the primary descriptor. A length of 33 or
    // 0 is too short, and a name length of 9 puts the name past the record. Bytes 128 and 129 hold
    // the little-endian logical block size.
    const Case cases[] = {
        {"root record length 33", 156, 33, DiscErrorKind::Damaged},
        {"root record length 0", 156, 0, DiscErrorKind::Damaged},
        {"root name outside", 156 + 32, 9, DiscErrorKind::Damaged},
        {"block size 512", 129, 2, DiscErrorKind::Unsupported},
    };
    for (const Case& c : cases) {
        CraftedImage image(1);
        image.primary(0, "LABEL", 20, 40);
        image.at(0)[c.offset] = c.value;
        // With byte 128 zero and byte 129 set to 2, the block size reads 0x0200, which is 512
        // bytes.
        if (c.offset == 129)
            image.at(0)[128] = 0;
        const auto decoded = decodeVolumeDescriptor(image.bytes());
        ASSERT_FALSE(decoded) << c.what;
        EXPECT_EQ(decoded.error().kind, c.expected) << c.what;
    }
}

TEST(VolumeDescriptors, JolietIsPreferredThenTheEnhancedThenThePrimary) {
    // Descriptors sit from sector 16 as primary, enhanced, Joliet, then a terminator; each later
    // block moves the terminator earlier to take the best descriptor out of the set.
    CraftedImage image(24);
    image.primary(16, "PRIMARY", 20, 24);
    image.joliet(17, u"Enhanced", 21, 24);
    image.at(17)[6] = 2;
    image.at(17)[881] = 2;
    std::memset(image.at(17, 88), 0, 3);
    image.joliet(18, u"Joliet", 22, 24);
    image.terminator(19);
    image.primary(20, "AFTER THE END", 23, 24); // past the terminator: not part of the set
    {
        discfstest::MemorySource source(image.bytes());
        auto d = readPreferredDescriptor(source, 0);
        ASSERT_TRUE(d) << d.error().text();
        EXPECT_EQ(d->label, "Joliet");
    }
    // Ending the set at 18 leaves only the primary and the enhanced descriptors, and the enhanced
    // one is chosen.
    image.terminator(18);
    {
        discfstest::MemorySource source(image.bytes());
        EXPECT_EQ(readPreferredDescriptor(source, 0)->kind, DescriptorKind::Enhanced);
    }
    image.terminator(17);
    {
        discfstest::MemorySource source(image.bytes());
        EXPECT_EQ(readPreferredDescriptor(source, 0)->label, "PRIMARY");
    }
    // With the terminator first, the set holds no volume descriptor at all, which counts as
    // NotReadable.
    image.terminator(16);
    {
        discfstest::MemorySource source(image.bytes());
        const auto none = readPreferredDescriptor(source, 0);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().kind, DiscErrorKind::NotReadable);
    }
}

TEST(DiscPaths, SplitOnBackslashesOnly) {
    struct Case {
        std::string path;
        std::vector<std::string> parts;
    };
    // Empty parts from leading, doubled or trailing backslashes are dropped, and ".." is kept as a
    // plain part rather than resolved.
    const Case cases[] = {
        {"\\", {}},
        {"", {}},
        {"\\Photos", {"Photos"}},
        {"\\Photos\\", {"Photos"}},
        {"\\\\Photos\\\\2020\\a.jpg", {"Photos", "2020", "a.jpg"}},
        {"Photos\\a.jpg", {"Photos", "a.jpg"}},
        {"\\Makefile.", {"Makefile."}}, // a name keeps its dots
        {"\\F.\\z..", {"F.", "z.."}},
        {"\\a/b", {"a/b"}}, // a "/" is part of a name, never a separator
        {"\\..\\x", {"..", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitDiscPath(c.path), c.parts) << c.path;
}

TEST(DiscNames, TheDotRuleNameOfANameWithoutADot) {
    // A name with no "." is recorded under the dot rule with one appended. A name that already
    // holds a dot, or an empty one, has no such form and gives "".
    const std::pair<std::string, std::string> cases[] = {
        {"Makefile", "Makefile."}, {"z", "z."}, {"x.txt", ""}, {"z.", ""}, {"F..", ""}, {"", ""},
        {"日本語", "日本語."},
    };
    for (const auto& [wanted, recorded] : cases)
        EXPECT_EQ(dotRuleName(wanted), recorded) << wanted;
}

TEST(DiscNames, AFileIsShownWithoutTheDotRulesDotOnly) {
    struct Case {
        std::string recorded;
        bool folder;
        std::string shown;
    };
    // A file's final "." is hidden only when it is the sole dot and something comes before it.
    // Folders, names with another dot, and "." itself are shown as recorded.
    const Case cases[] = {
        {"Makefile.", false, "Makefile"},
        {"z.", false, "z"},
        {"x.txt.", false, "x.txt."},
        {"z..", false, "z.."},
        {"x.txt", false, "x.txt"},
        {"F.", true, "F."},
        {"F", true, "F"},
        {".", false, "."},
        {"..", false, ".."},
        {".a.", false, ".a."},
        {"MAKEFILE.", false, "MAKEFILE"},
    };
    for (const Case& c : cases) {
        DirectoryEntry entry;
        entry.name = c.recorded;
        entry.isFolder = c.folder;
        EXPECT_EQ(shownName(entry), c.shown) << c.recorded;
    }
}

TEST(DiscNames, TheLooseKeyFoldsCaseAndDropsTrailingDots) {
    // Trailing dots go but the first character stays, so "..." keys as ".". Folding also reaches
    // letters beyond ASCII, as the German and Cyrillic cases show.
    const std::pair<std::string, std::string> cases[] = {
        {"README.TXT", "readme.txt"},
        {"Readme.txt.", "readme.txt"},
        {"x.txt...", "x.txt"},
        {"MAKEFILE.", "makefile"},
        {"Grüße.TXT", "grüße.txt"},
        {"ФАЙЛ.", "файл"},
        {"...", "."},
        {".", "."},
        {"a.b.", "a.b"},
    };
    // The form that writes into a string kept between calls, as the planner keys its rows.
    std::string reused = "a longer key left by an earlier name";
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(looseNameKey(name), key) << name;
        // This form overwrites `reused` whole, so the longer key left there earlier must not show
        // through.
        looseNameKey(name, reused);
        EXPECT_EQ(reused, key) << name;
    }
}

TEST(CdromAnswers, DriveStatusTellsWhetherADiscCanBeRead) {
    // A ready disc and a drive that reports no information both pass. The three empty or unready
    // states give NoDisc, and 77, a status none of these, gives ReadFailed.
    EXPECT_FALSE(driveStatusError(CDS_DISC_OK));
    EXPECT_FALSE(driveStatusError(CDS_NO_INFO)) << "a drive that cannot tell is tried";
    for (const int status : {CDS_NO_DISC, CDS_TRAY_OPEN, CDS_DRIVE_NOT_READY})
        EXPECT_EQ(driveStatusError(status)->kind, DiscErrorKind::NoDisc) << status;
    EXPECT_EQ(driveStatusError(77)->kind, DiscErrorKind::ReadFailed);
}

TEST(CdromAnswers, TheDriveTellsWhereItsLastSessionStarts) {
    // READ TOC/PMA/ATIP (0x43) with format 1, session information, asking for 12 bytes in the
    // allocation length at byte 8.
    EXPECT_EQ(readSessionInfoCommand(),
              (std::array<std::uint8_t, 10>{0x43, 0, 1, 0, 0, 0, 0, 0, 12, 0}));
    // Bytes 0 to 1 count the 10 bytes that follow them, and the track descriptor's start address
    // is big-endian at bytes 8 to 11: 0x00015E10 = 89,616.
    std::array<std::uint8_t, 12> answer{0, 10, 1, 2, 0, 0x14, 2, 0, 0x00, 0x01, 0x5E, 0x10};
    EXPECT_EQ(lastSessionStartFromToc(answer), 89'616u);
    EXPECT_FALSE(lastSessionStartFromToc(std::span(answer).first(11))) << "short";
    // A data length of 6 covers only 8 bytes in all, too few to reach the address at bytes 8 to
    // 11.
    answer[1] = 6;
    EXPECT_FALSE(lastSessionStartFromToc(answer)) << "no track descriptor";
    answer[1] = 10;
    answer[8] = 0xFF; // -150 and the like: the lead-in
    EXPECT_FALSE(lastSessionStartFromToc(answer));
    // READ(10) puts the block address big-endian in bytes 2 to 5 and the count of 32 blocks in
    // bytes 7 and 8.
    EXPECT_EQ(read10Command(0x01020304, 32),
              (std::array<std::uint8_t, 10>{0x28, 0, 1, 2, 3, 4, 0, 0, 32, 0}));
}

TEST(CdromAnswers, TheLastSessionStartsWhereTheKernelSays) {
    struct Case {
        std::uint8_t xa;
        std::uint8_t format;
        int lba;
        cdrom_msf0 msf;
        std::optional<std::uint32_t> start;
    };
    // An MSF address counts 75 frames a second, less the 150-frame lead-in. 2:00:00 is 9000 − 150
    // = 8850, 0:02:00 is 0, and 0:01:00 would be −75, so it gives nothing. A second of 60, the
    // unknown format 7 and a negative LBA also give nothing.
    const Case cases[] = {
        {0, CDROM_LBA, 12345, {}, 0}, // a single-session disc: the address means nothing
        {1, CDROM_LBA, 0, {}, 0},
        {1, CDROM_LBA, 29'034, {}, 29'034},
        {1, CDROM_LBA, -5, {}, std::nullopt},
        {1, CDROM_MSF, 0, {2, 0, 0}, 8850},
        {1, CDROM_MSF, 0, {0, 2, 0}, 0},
        {1, CDROM_MSF, 0, {0, 1, 0}, std::nullopt},
        {1, CDROM_MSF, 0, {10, 60, 0}, std::nullopt},
        {1, 7, 100, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        cdrom_multisession answer{};
        answer.xa_flag = c.xa;
        answer.addr_format = c.format;
        // addr is a union, so only the member the format selects is written.
        if (c.format == CDROM_MSF)
            answer.addr.msf = c.msf;
        else
            answer.addr.lba = c.lba;
        EXPECT_EQ(lastSessionStartFrom(answer), c.start)
            << int(c.xa) << ' ' << int(c.format) << ' ' << c.lba;
    }
}

TEST(UdfRecognition, NeedsAnNsrDescriptorOrAnAnchor) {
    // Each image has a primary descriptor at 16 and a terminator at 17, with the recognition
    // descriptors named in `ids` from sector 18 on.
    const auto withSequence = [](std::vector<const char*> ids) {
        CraftedImage image(300);
        image.primary(16, "X", 20, 300);
        image.terminator(17);
        std::uint32_t sector = 18;
        for (const char* id : ids)
            image.recognition(sector++, id);
        return image;
    };
    {
        // An NSR02 or NSR03 between BEA01 and TEA01 marks a UDF volume.
        auto image = withSequence({"BEA01", "NSR02", "TEA01"});
        discfstest::MemorySource source(image.bytes());
        EXPECT_TRUE(carriesUdfVolume(source, 0));
    }
    {
        auto image = withSequence({"BEA01", "NSR03", "TEA01"});
        discfstest::MemorySource source(image.bytes());
        EXPECT_TRUE(carriesUdfVolume(source, 0));
    }
    {
        auto image = withSequence({"BEA01", "TEA01"});
        discfstest::MemorySource source(image.bytes());
        EXPECT_FALSE(carriesUdfVolume(source, 0)) << "an extended area without NSR";
    }
    {
        auto image = withSequence({"NSR02"});
        discfstest::MemorySource source(image.bytes());
        EXPECT_FALSE(carriesUdfVolume(source, 0)) << "NSR outside an extended area";
    }
    {
        auto image = withSequence({});
        // Sector 256 is the UDF anchor location. The tag gets identifier 2 and version 2 at bytes
        // 0 and 2, and its own location 256 little-endian at bytes 12 and 13.
        std::uint8_t* anchor = image.at(256);
        anchor[0] = 2;
        anchor[2] = 2;
        anchor[12] = 0x00; // location 256
        anchor[13] = 0x01;
        // The tag checksum is the byte sum, modulo 256, of the 16 tag bytes other than byte 4,
        // which here is 2 + 2 + 1 = 5.
        std::uint8_t sum = 0;
        for (int i = 0; i < 16; ++i)
            if (i != 4)
                sum = static_cast<std::uint8_t>(sum + anchor[i]);
        anchor[4] = sum;
        discfstest::MemorySource good(image.bytes());
        EXPECT_TRUE(carriesUdfVolume(good, 0));
        anchor[4] = static_cast<std::uint8_t>(sum + 1);
        discfstest::MemorySource badSum(image.bytes());
        EXPECT_FALSE(carriesUdfVolume(badSum, 0)) << "a wrong tag checksum";
    }
}

} // namespace
