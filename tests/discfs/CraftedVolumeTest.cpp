// The volume over images put together by hand: names, look-ups, reads at offsets, multi-extent
// and interleaved files, and what a damaged or hostile structure gives.

#include "CraftedImage.h"
#include "MemorySource.h"

#include "discfs/IsoVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace discfs;
using discfstest::CraftedImage;
using discfstest::MemorySource;
using discfstest::Record;
using discfstest::ucs2;

// The image's bytes go into a MemorySource that the volume then owns; with `source` given, the
// caller keeps a raw pointer to it for counting reads, usable only while the returned volume
// lives. A failed open is recorded with its error text and gives nullptr, so callers follow with
// ASSERT_TRUE.
std::shared_ptr<IsoVolume> openVolume(const CraftedImage& image, MemorySource** source = nullptr) {
    auto owned = std::make_unique<MemorySource>(image.bytes());
    if (source)
        *source = owned.get();
    auto volume = IsoVolume::open(std::move(owned));
    EXPECT_TRUE(volume) << volume.error().text();
    return volume ? *volume : nullptr;
}

// Errors come back as "<text>" instead of failing the test, so an EXPECT_EQ on the result shows
// the error where the content was expected.
std::string readAll(IsoVolume& volume, const std::string& path) {
    auto entry = volume.stat(path);
    // Appended, not "<" + text: GCC 12 sees a false overlap in the latter (-Wrestrict).
    if (!entry)
        return std::string("<").append(entry.error().text()).append(">");
    std::string out(entry->size, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    const auto n = volume.read(*entry, 0, {bytes, out.size()});
    if (!n)
        return std::string("<").append(n.error().text()).append(">");
    // The buffer was sized from stat; it is cut to the count the read returned.
    out.resize(*n);
    return out;
}

std::vector<std::string> names(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

TEST(CraftedVolume, ShowsTheJolietTreeWithItsLabel) {
    auto volume = openVolume(discfstest::smallImage());
    ASSERT_TRUE(volume);
    // The label comes from the Joliet descriptor, "Backup #1", not from the primary's "BACKUP #1".
    EXPECT_EQ(volume->label(), "Backup #1");
    EXPECT_EQ(volume->fileSystemName(), "CDFS");
    EXPECT_EQ(volume->tree(), DescriptorKind::Joliet);
    // A Joliet name is shown as it was recorded, a version suffix included.
    EXPECT_EQ(names(*volume->list("\\")),
              (std::vector<std::string>{"readme.txt;1", "Docs", "Makefile."}));
    EXPECT_EQ(names(*volume->list("\\Docs")), (std::vector<std::string>{"Grüße.txt"}));

    const auto readme = volume->stat("\\readme.txt");
    ASSERT_TRUE(readme);
    EXPECT_FALSE(readme->isFolder);
    EXPECT_EQ(readme->size, 12u);
    // 1'700'000'000 is Record's default recording time in UTC seconds, its last byte, the zone
    // offset, being 0.
    EXPECT_EQ(readme->modifiedUtc, 1'700'000'000);
    const auto docs = volume->stat("\\Docs");
    ASSERT_TRUE(docs);
    EXPECT_TRUE(docs->isFolder);
    // A folder reports size 0 even though its record gives 2048.
    EXPECT_EQ(docs->size, 0u);
    const auto root = volume->stat("\\");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isFolder);
    EXPECT_EQ(readAll(*volume, "\\readme.txt"), "hello, disc\n");
    EXPECT_EQ(readAll(*volume, "\\Docs\\Grüße.txt"), std::string(3000, 'g'));
}

TEST(CraftedVolume, FallsBackToIsoNamesWithoutJoliet) {
    auto volume = openVolume(discfstest::smallImage(false));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->tree(), DescriptorKind::Primary);
    // Without Joliet the tree, label and names are the primary's, and ";1" versions are dropped as
    // names are read.
    EXPECT_EQ(volume->label(), "BACKUP #1");
    EXPECT_EQ(names(*volume->list("\\")),
              (std::vector<std::string>{"README.TXT", "DOCS", "MAKEFILE."}));
    // Lower-case paths find the upper-case ISO names here.
    EXPECT_EQ(readAll(*volume, "\\readme.txt"), "hello, disc\n");
    EXPECT_EQ(readAll(*volume, "\\docs\\grusse.txt"), std::string(3000, 'g'));
    // One loosely matched component, here the folder "docs", makes the whole look-up loose.
    EXPECT_TRUE(volume->stat("\\docs\\GRUSSE.TXT")->looseMatch) << "a folder found loosely";
    EXPECT_FALSE(volume->stat("\\DOCS\\GRUSSE.TXT")->looseMatch);
    // MAKEFILE finds "MAKEFILE." strictly, because leaving off the dot-rule dot is not a
    // loosening.
    EXPECT_FALSE(volume->stat("\\MAKEFILE")->looseMatch) << "the dot rule's dot";
}

// Where Joliet names stand, a name is found by the name it was recorded under, letter case
// and trailing dots included; a file also without the dot rule's dot; a name recorded with a
// version suffix also without it, loosely.
TEST(CraftedVolume, LooksUpPathsByTheNamesTheyWereRecordedUnder) {
    auto volume = openVolume(discfstest::smallImage());
    ASSERT_TRUE(volume);
    struct Case {
        const char* path;
        bool found;
        bool folder;
        bool loose = false;
    };
    // The fourth field defaults to false, so only the rows that set it expect a loose match.
    const Case cases[] = {
        {"\\readme.txt;1", true, false},
        {"\\readme.txt", true, false, true},
        {"readme.txt", true, false, true},
        {"\\readme.txt;2", false, false},
        {"\\README.TXT", false, false},
        {"\\readme.txt.", false, false},
        {"\\Docs\\", true, true},
        {"\\docs\\", false, false},
        {"\\Docs.", false, false}, // folders get no dot
        {"\\DOCS\\GRÜSSE.TXT", false, false},
        {"\\Docs\\Grüße.TXT", false, false},
        {"\\Makefile", true, false},
        {"\\Makefile.", true, false},
        {"\\Makefile..", false, false},
        {"\\makefile", false, false},
        {"\\\\Docs\\\\Grüße.txt", true, false},
        {"\\Docs/Grüße.txt", false, false},
        {"\\readme.txt\\x", false, false},
        {"\\missing", false, false},
        {"\\Docs\\..\\readme.txt", false, false},
    };
    // Read row by row: a version suffix may be left off, but only loosely; letter case and an
    // extra trailing dot are not forgiven; the leading backslash is optional and doubled ones
    // count as one; "/" does not split a path and ".." does not step up, so those rows find
    // nothing.
    for (const Case& c : cases) {
        const auto entry = volume->stat(c.path);
        EXPECT_EQ(entry.ok(), c.found) << c.path;
        if (entry) {
            EXPECT_EQ(entry->isFolder, c.folder) << c.path;
            EXPECT_EQ(entry->looseMatch, c.loose) << c.path;
        } else {
            EXPECT_EQ(entry.error().kind, DiscErrorKind::NotFound) << c.path;
        }
    }
    // A file cannot be listed and a folder cannot be read, and each gives its own error kind, not
    // NotFound.
    EXPECT_EQ(volume->list("\\readme.txt").error().kind, DiscErrorKind::NotAFolder);
    EXPECT_EQ(volume->read(*volume->stat("\\Docs"), 0, {}).error().kind, DiscErrorKind::NotAFile);
}

// Names that differ only in letter case or in trailing dots are each found by their own
// name on a Joliet disc; a name that no entry has is not found by its look-alikes.
TEST(CraftedVolume, JolietNamesThatDifferInCaseOrDotsAreEntriesOfTheirOwn) {
    // The Joliet Docs folder at sector 23 is rewritten with names that would collide once case or
    // trailing dots were ignored.
    CraftedImage image = discfstest::smallImage();
    // Each record's size tells which one a look-up found.
    image.directory(discfstest::kSmallJolietDocs, discfstest::kSmallJolietRoot,
                    {Record::file(ucs2(u"NOTES.txt"), 30, 1),
                     Record::file(ucs2(u"notes.txt"), 31, 2), Record::file(ucs2(u"x.txt"), 30, 3),
                     Record::file(ucs2(u"x.txt."), 31, 4), Record::folder(ucs2(u"F"), 22),
                     Record::folder(ucs2(u"F."), 22), Record::file(ucs2(u"z."), 30, 7),
                     Record::file(ucs2(u"z.."), 31, 8), Record::file(ucs2(u"Readme.txt"), 30, 9)});
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    // A file recorded with a trailing dot is also found without it, so "z" and "z." both reach
    // "z." (size 7), while "z.." reaches only its own record (size 8).
    const std::pair<const char*, std::uint64_t> found[] = {
        {"\\Docs\\NOTES.txt", 1}, {"\\Docs\\notes.txt", 2},  {"\\Docs\\x.txt", 3},
        {"\\Docs\\x.txt.", 4},    {"\\Docs\\z", 7},          {"\\Docs\\z.", 7},
        {"\\Docs\\z..", 8},       {"\\Docs\\Readme.txt", 9},
    };
    for (const auto& [path, size] : found) {
        const auto entry = volume->stat(path);
        ASSERT_TRUE(entry) << path;
        EXPECT_EQ(entry->size, size) << path;
    }
    EXPECT_TRUE(volume->stat("\\Docs\\F")->isFolder);
    EXPECT_TRUE(volume->stat("\\Docs\\F.")->isFolder);
    // Each missing path differs from a recorded name only in letter case, or in having one
    // trailing dot more than any recorded name.
    for (const char* missing : {"\\Docs\\Notes.TXT", "\\Docs\\README.TXT", "\\Docs\\Readme.txt.",
                                "\\Docs\\f", "\\Docs\\F..", "\\Docs\\x.txt..", "\\Docs\\z..."})
        EXPECT_EQ(volume->stat(missing).error().kind, DiscErrorKind::NotFound) << missing;
}

// Names of Linux that end in ";" and digits, as the engine writes them under Joliet: each is
// found by its own name with its own extent and size, beside the name without the ending; a
// name without it finds a versioned one only where no entry has it. Without Joliet names the
// ending is a version, dropped as the name is read.
TEST(CraftedVolume, JolietNamesEndingInASemicolonAndDigitsAreFoundAsRecorded) {
    struct Named {
        const char* name;
        std::uint32_t sector;
        std::uint32_t size;
    };
    // Sectors and sizes differ from name to name, so the found entry's extent and size tell which
    // record a look-up reached.
    const Named recorded[] = {
        {"q.txt;1", 30, 1}, {"r;2", 31, 2}, {"p.txt", 33, 3}, {"p.txt;1", 34, 4}};
    struct Case {
        const char* path;
        const char* joliet; // the name the Joliet look-up finds; "" for none
        bool looseOnJoliet;
        const char* iso; // the same without Joliet names
        bool looseOnIso;
    };
    const Case cases[] = {
        {"q.txt;1", "q.txt;1", false, "", false},
        {"r;2", "r;2", false, "", false},
        {"p.txt", "p.txt", false, "p.txt", false}, // the first of the names without versions
        {"p.txt;1", "p.txt;1", false, "", false},
        {"q.txt", "q.txt;1", true, "q.txt;1", false},
        {"r", "r;2", true, "r;2", false},
        {"Q.TXT;1", "", false, "", false},
        {"Q.TXT", "", false, "q.txt;1", true},
        {"p.txt;2", "", false, "", false},
        {"r;", "", false, "", false},
    };
    // Each pass builds a fresh image, with or without Joliet, and replaces its root with the four
    // records, so Docs and the small image's files are gone.
    for (const bool joliet : {true, false}) {
        SCOPED_TRACE(joliet ? "Joliet names" : "ISO 9660 names only");
        CraftedImage image = discfstest::smallImage(joliet);
        std::vector<Record> records;
        for (const Named& n : recorded) {
            const std::string_view name = n.name;
            // The names are ASCII: each byte is one UCS-2 unit.
            records.push_back(Record::file(joliet ? ucs2(std::u16string(name.begin(), name.end()))
                                                  : std::string(name),
                                           n.sector, n.size));
        }
        // The root stays its own parent, as smallImage makes it.
        image.directory(joliet ? discfstest::kSmallJolietRoot : discfstest::kSmallIsoRoot,
                        joliet ? discfstest::kSmallJolietRoot : discfstest::kSmallIsoRoot, records);
        auto volume = openVolume(image);
        ASSERT_TRUE(volume);
        EXPECT_EQ(names(*volume->list("\\")),
                  joliet ? (std::vector<std::string>{"q.txt;1", "r;2", "p.txt", "p.txt;1"})
                         : (std::vector<std::string>{"q.txt", "r", "p.txt", "p.txt"}));
        for (const Case& c : cases) {
            const std::string path = std::string("\\") + c.path;
            const char* const expected = joliet ? c.joliet : c.iso;
            const auto entry = volume->stat(path);
            if (*expected == '\0') {
                EXPECT_FALSE(entry) << path;
                continue;
            }
            ASSERT_TRUE(entry) << path << ": " << entry.error().text();
            // The expected name is looked up among the recorded ones to get the size and sector
            // the entry must carry.
            const Named* const owner =
                std::find_if(std::begin(recorded), std::end(recorded),
                             [&](const Named& n) { return std::strcmp(n.name, expected) == 0; });
            ASSERT_NE(owner, std::end(recorded)) << expected;
            EXPECT_EQ(entry->size, owner->size) << path;
            // Each of these files has a single extent, and its sector identifies the record.
            ASSERT_EQ(entry->extents.size(), 1u) << path;
            EXPECT_EQ(entry->extents[0].sector, owner->sector) << path;
            EXPECT_EQ(entry->looseMatch, joliet ? c.looseOnJoliet : c.looseOnIso) << path;
        }
    }
}

TEST(CraftedVolume, VersionsAndTheDotRuleLeaveTheNamesALookUpFinds) {
    // Each record's size tells which one a look-up found.
    CraftedImage image = discfstest::smallImage(false);
    // The ISO Docs folder at sector 22 is rewritten; all records point at sector 30, so only their
    // sizes tell them apart.
    image.directory(22, discfstest::kSmallIsoRoot,
                    {Record::file("NOTES.TXT;1", 30, 1), Record::file("NOTES.TXT;2", 30, 2),
                     Record::file("MAKEFILE.;1", 30, 3), Record::file("MAKEFILE", 30, 4),
                     Record::file("X.", 30, 5), Record::file("Y;1", 30, 6)});
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    struct Case {
        const char* path;
        std::uint64_t size;
        bool loose;
    };
    // A path without the version finds the first versioned name strictly; a different letter case,
    // or a trailing dot on a name recorded without one, makes the match loose; "X" finds "X."
    // strictly by the dot rule.
    const Case cases[] = {
        {"\\DOCS\\NOTES.TXT", 1, false}, // the first of the names equal without their versions
        {"\\docs\\notes.txt", 1, true},  {"\\DOCS\\NOTES.TXT.", 1, true},
        {"\\DOCS\\MAKEFILE", 4, false},  {"\\DOCS\\MAKEFILE.", 3, false},
        {"\\DOCS\\X", 5, false},         {"\\DOCS\\x.", 5, true},
        {"\\DOCS\\y", 6, true},
    };
    for (const Case& c : cases) {
        const auto entry = volume->stat(c.path);
        ASSERT_TRUE(entry) << c.path;
        EXPECT_EQ(entry->size, c.size) << c.path;
        EXPECT_EQ(entry->looseMatch, c.loose) << c.path;
    }
    // "MAKEFILE." and "MAKEFILE" are two names of one loose key: neither is taken for another.
    for (const char* missing : {"\\DOCS\\NOTES.TXT;1", "\\DOCS\\NOTES", "\\DOCS\\Y;1",
                                "\\DOCS\\Makefile", "\\DOCS\\MAKEFILE.."})
        EXPECT_EQ(volume->stat(missing).error().kind, DiscErrorKind::NotFound) << missing;
}

TEST(CraftedVolume, ReadsAnyRangeOfAFile) {
    CraftedImage image = discfstest::smallImage();
    std::string content;
    for (int i = 0; i < 3000; ++i)
        content += static_cast<char>('a' + i % 26);
    // A repeating alphabet replaces the 'g' bytes at sector 31, so each offset's byte can be told
    // apart; the 3000 bytes still cover sectors 31 and 32.
    image.data(31, content);
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    const auto file = volume->stat("\\Docs\\Grüße.txt");
    ASSERT_TRUE(file);
    struct Case {
        std::uint64_t offset;
        std::size_t length;
    };
    // The ranges cover one sector, a sector boundary (2047+2), the second sector up to the end
    // (2048+952 ends at 3000), a read cut short at the end (100+5000 gives 2900 bytes), reads at
    // and after the end that give 0, and an empty buffer.
    for (const Case c :
         {Case{0, 1}, Case{0, 3000}, Case{1, 2047}, Case{2047, 2}, Case{2048, 952}, Case{2999, 1},
          Case{100, 5000}, Case{3000, 10}, Case{5000, 10}, Case{0, 0}}) {
        // 0xCC marks bytes the read did not write; only the first *n bytes are compared.
        std::vector<std::uint8_t> out(c.length, 0xCC);
        const auto n = volume->read(*file, c.offset, out);
        ASSERT_TRUE(n) << n.error().text();
        const std::string expected =
            c.offset < content.size() ? content.substr(c.offset, c.length) : "";
        EXPECT_EQ(*n, expected.size()) << c.offset << '+' << c.length;
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*n)), expected)
            << c.offset << '+' << c.length;
    }
}

TEST(CraftedVolume, JoinsTheExtentsOfAMultiExtentFile) {
    CraftedImage image = discfstest::smallImage();
    Record first = Record::file(ucs2(u"big.bin"), 34, 4096);
    // Flag 0x80 marks the record as continued by the next record of the same name.
    first.flags = 0x80;
    Record second = Record::file(ucs2(u"big.bin"), 31, 1000); // not behind the first
    image.directory(discfstest::kSmallJolietDocs, discfstest::kSmallJolietRoot,
                    {first, second, Record::file(ucs2(u"after.txt"), 30, 12)});
    // The first extent covers sectors 34 and 35 and comes before the second one at 31, so the file
    // is joined in record order, not sector order.
    image.data(34, std::string(4096, 'x'));
    image.data(31, std::string(1000, 'y'));
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    EXPECT_EQ(names(*volume->list("\\Docs")), (std::vector<std::string>{"big.bin", "after.txt"}));
    const auto big = volume->stat("\\Docs\\big.bin");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size, 5096u);
    EXPECT_EQ(big->extents.size(), 2u);
    EXPECT_EQ(readAll(*volume, "\\Docs\\big.bin"), std::string(4096, 'x') + std::string(1000, 'y'));
    std::vector<std::uint8_t> across(10);
    // Offset 4091 leaves 5 bytes of the 4096-byte first extent, so the read takes 5 'x' and then 5
    // 'y' from the second.
    ASSERT_EQ(*volume->read(*big, 4091, across), 10u);
    EXPECT_EQ(std::string(across.begin(), across.end()), "xxxxxyyyyy");
}

TEST(CraftedVolume, SkipsTheExtendedAttributeRecordAndAssociatedFiles) {
    CraftedImage image = discfstest::smallImage();
    // With one extended-attribute sector, the file's data starts one sector after its extent, at
    // 35.
    Record withAttributes = Record::file(ucs2(u"ea.txt"), 34, 5);
    withAttributes.extendedAttributeSectors = 1;
    Record associated = Record::file(ucs2(u"ea.txt"), 30, 12);
    // Flag 0x04 marks this "ea.txt" as an associated file, which the listing leaves out, so only
    // one "ea.txt" shows.
    associated.flags = 0x04;
    Record interleaved = Record::file(ucs2(u"il.bin"), 31, 100);
    // A non-zero file unit size makes the file interleaved: it is listed and stat'ed, but reading
    // it is refused as Unsupported.
    interleaved.fileUnitSize = 1;
    image.directory(discfstest::kSmallJolietDocs, discfstest::kSmallJolietRoot,
                    {associated, withAttributes, interleaved});
    image.data(34, "attributes, not data");
    image.data(35, "data!");
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    EXPECT_EQ(names(*volume->list("\\Docs")), (std::vector<std::string>{"ea.txt", "il.bin"}));
    EXPECT_EQ(readAll(*volume, "\\Docs\\ea.txt"), "data!");
    const auto il = volume->stat("\\Docs\\il.bin");
    ASSERT_TRUE(il);
    std::vector<std::uint8_t> out(10);
    EXPECT_EQ(volume->read(*il, 0, out).error().kind, DiscErrorKind::Unsupported);
}

TEST(CraftedVolume, ReadsEachDirectoryOnceForManyLookUps) {
    MemorySource* source = nullptr;
    auto volume = openVolume(discfstest::smallImage(), &source);
    ASSERT_TRUE(volume);
    // Reads made while opening are counted before this point, so only the look-ups' reads are
    // measured.
    const std::size_t before = source->reads;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(volume->stat("\\Docs\\Grüße.txt"));
    // 100 look-ups of the same path read each of the two folders on it once, so a directory is
    // kept after its first read.
    EXPECT_EQ(source->reads - before, 2u) << "the root and Docs";
}

TEST(CraftedVolume, WalksTheTreeInDiscOrder) {
    auto volume = openVolume(discfstest::smallImage());
    ASSERT_TRUE(volume);
    std::vector<std::string> paths;
    // The visitor gets each path with its entry and returns whether the walk goes on.
    ASSERT_TRUE(volume->walk([&](const std::string& path, const DirectoryEntry& entry) {
        paths.push_back(path);
        const auto again = volume->stat(path); // the volume may be used while it walks
        EXPECT_TRUE(again && again->extents == entry.extents) << path;
        return true;
    }));
    // The root's entries come in record order before the contents of Docs, so each folder's own
    // entries are visited before those of its subfolders.
    EXPECT_EQ(paths, (std::vector<std::string>{"\\readme.txt;1", "\\Docs", "\\Makefile.",
                                               "\\Docs\\Grüße.txt"}));
    std::size_t visits = 0;
    // The visitor returns false on its second call; the walk stops there yet still reports
    // success.
    ASSERT_TRUE(
        volume->walk([&](const std::string&, const DirectoryEntry&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2u) << "the visitor stops the walk";
}

// A damaged or hostile structure: what opening, looking up, listing and walking give.
TEST(CraftedVolume, HostileStructuresGiveErrors) {
    using discfstest::kSmallJolietDocs;
    using discfstest::kSmallJolietRoot;
    struct Case {
        const char* what;
        std::function<void(CraftedImage&)> damage;
        const char* path; // looked up and listed when the volume opens
        DiscErrorKind expected;
    };
    // Offset 68 in the Joliet Docs folder is the first record after "." and ".."; a length of 33
    // leaves no room for even a one-byte identifier.
    const Case cases[] = {
        {"a record of 33 bytes", [](CraftedImage& i) { i.at(kSmallJolietDocs, 68)[0] = 33; },
         "\\Docs", DiscErrorKind::Damaged},
        {"a record past its sector's end",
         [](CraftedImage& i) {
             // Records up to near the sector's end, then one whose length runs past it.
             i.directory(kSmallJolietDocs, kSmallJolietRoot, {});
             std::size_t offset = 68;
             // Records of "ab" take 33 + 4 + 1 = 38 bytes; from 68 the loop writes 51 of them and
             // stops at offset 2006, because 2006 + 38 would pass 2038.
             while (offset + 38 <= 2048 - 10)
                 offset = i.record(kSmallJolietDocs, offset, Record::file(ucs2(u"ab"), 30, 1));
             // The length byte becomes 2048 - 2006 + 4 = 46, so this record would end 4 bytes past
             // the sector.
             i.at(kSmallJolietDocs, offset)[0] = static_cast<std::uint8_t>(2048 - offset + 4);
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"a name outside its record", [](CraftedImage& i) { i.at(kSmallJolietDocs, 68)[32] = 200; },
         "\\Docs", DiscErrorKind::Damaged},
        {"a file past the volume's end",
         [](CraftedImage& i) {
             // Extent 39 is the image's last sector, so 4096 bytes from it would need sector 40,
             // past the 40-sector volume.
             i.directory(kSmallJolietDocs, kSmallJolietRoot,
                         {Record::file(ucs2(u"far.bin"), 39, 4096)});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"a file larger than the volume",
         [](CraftedImage& i) {
             // 0xFFFFFFFF bytes are far more than the 40 × 2048 bytes of the volume.
             i.directory(kSmallJolietDocs, kSmallJolietRoot,
                         {Record::file(ucs2(u"huge.bin"), 30, 0xFFFFFFFFu)});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"a folder past the volume's end",
         [](CraftedImage& i) {
             i.directory(kSmallJolietRoot, kSmallJolietRoot,
                         {Record::folder(ucs2(u"Docs"), 4'000'000)});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"a folder of 64 MiB",
         [](CraftedImage& i) {
             // Both descriptors get a recorded volume size of 0x7FFFFFFF, so the 64 MiB folder at
             // sector 23 lies inside the recorded volume.
             i.primary(16, "X", discfstest::kSmallIsoRoot, 0x7FFFFFFF);
             i.joliet(17, u"X", kSmallJolietRoot, 0x7FFFFFFF);
             i.directory(kSmallJolietRoot, kSmallJolietRoot,
                         {Record::folder(ucs2(u"Docs"), 23, 64u << 20)});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"an unfinished multi-extent file",
         [](CraftedImage& i) {
             // The 0x80 flag promises a next part, but no record follows it.
             Record part = Record::file(ucs2(u"part.bin"), 30, 12);
             part.flags = 0x80;
             i.directory(kSmallJolietDocs, kSmallJolietRoot, {part});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"parts of a multi-extent file apart",
         [](CraftedImage& i) {
             Record part = Record::file(ucs2(u"part.bin"), 30, 12);
             part.flags = 0x80;
             // The record after the flagged part has another name, so the part is not continued.
             i.directory(kSmallJolietDocs, kSmallJolietRoot,
                         {part, Record::file(ucs2(u"other.bin"), 30, 12)});
         },
         "\\Docs", DiscErrorKind::Damaged},
        {"a folder that contains its parent",
         [](CraftedImage& i) {
             // Up points back at the root, so \Docs\Up lists an ancestor again and the walk meets
             // the root below itself.
             i.directory(kSmallJolietDocs, kSmallJolietRoot,
                         {Record::folder(ucs2(u"Up"), kSmallJolietRoot)});
         },
         "\\Docs\\Up", DiscErrorKind::Damaged},
        {"a folder that contains itself",
         [](CraftedImage& i) {
             // Self points at Docs itself, so \Docs\Self\Self\Self names the same folder at every
             // step.
             i.directory(kSmallJolietDocs, kSmallJolietRoot,
                         {Record::folder(ucs2(u"Self"), kSmallJolietDocs)});
         },
         "\\Docs\\Self\\Self\\Self", DiscErrorKind::Damaged},
        {"a root past the volume's end",
         [](CraftedImage& i) { i.joliet(17, u"X", 45, discfstest::kSmallImageSectors); }, "\\",
         DiscErrorKind::Damaged},
        {"a volume of no sectors", [](CraftedImage& i) { i.joliet(17, u"X", kSmallJolietRoot, 0); },
         "\\", DiscErrorKind::Damaged},
        {"no descriptors", [](CraftedImage& i) { std::memset(i.at(16), 0, 3 * 2048); }, "\\",
         DiscErrorKind::NotReadable},
    };
    // Each row starts from a fresh small image. If opening fails, only its error is checked, as
    // for the rows that damage the descriptors at 16 to 18; otherwise listing the path and walking
    // the tree must both fail with the expected kind.
    for (const Case& c : cases) {
        CraftedImage image = discfstest::smallImage();
        c.damage(image);
        auto volume = IsoVolume::open(std::make_unique<MemorySource>(image.bytes()));
        if (!volume) {
            EXPECT_EQ(volume.error().kind, c.expected) << c.what << ": " << volume.error().text();
            continue;
        }
        const auto listed = (*volume)->list(c.path);
        ASSERT_FALSE(listed) << c.what;
        EXPECT_EQ(listed.error().kind, c.expected) << c.what << ": " << listed.error().text();
        const auto walked =
            (*volume)->walk([](const std::string&, const DirectoryEntry&) { return true; });
        ASSERT_FALSE(walked) << c.what;
        EXPECT_EQ(walked.error().kind, c.expected) << c.what << ": " << walked.error().text();
    }
}

TEST(CraftedVolume, NestingIsLimited) {
    // A chain of folders one inside the other, deeper than the limit.
    constexpr std::uint32_t depth = kMaxFolderDepth + 2;
    constexpr std::uint32_t first = 20;
    // The image and its recorded volume size both end right after the last directory, at sector
    // first + depth.
    CraftedImage image(first + depth + 1);
    image.primary(16, "DEEP", first, first + depth + 1);
    image.terminator(17);
    std::string path;
    for (std::uint32_t level = 0; level <= depth; ++level) {
        const std::uint32_t sector = first + level;
        std::vector<Record> children;
        if (level < depth)
            children.push_back(Record::folder("D", sector + 1));
        // Level 0 is the root and its own parent; every other level points back at the sector
        // before it.
        image.directory(sector, level == 0 ? sector : sector - 1, children);
        if (level < depth)
            path += "\\D";
    }
    auto volume = openVolume(image);
    ASSERT_TRUE(volume);
    std::string allowed;
    for (std::size_t i = 0; i < kMaxFolderDepth; ++i)
        allowed += "\\D";
    // Exactly kMaxFolderDepth components can be listed; the full path, two deeper, is refused as
    // Unsupported, and so is walking the tree.
    EXPECT_TRUE(volume->list(allowed)) << "as deep as the limit";
    EXPECT_EQ(volume->stat(path).error().kind, DiscErrorKind::Unsupported);
    EXPECT_EQ(
        volume->walk([](const std::string&, const DirectoryEntry&) { return true; }).error().kind,
        DiscErrorKind::Unsupported);
}

} // namespace
