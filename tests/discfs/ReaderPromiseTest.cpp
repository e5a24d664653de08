// Cases the reader's promises (VolumePromises.h) caught in the libFuzzer target and the
// mutation test: a walk hands out only what a look-up finds, and no name holds a separator;
// and what the promise of look-ups holds the reader to: the very entry walked, and the answers
// the disc-name rules give to names that differ only in letter case, trailing dots or version.

#include "CraftedImage.h"
#include "MemorySource.h"
#include "VolumePromises.h"

#include "tests/support/FuzzSeeds.h"

#include "discfs/IsoVolume.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace discfs;
using discfstest::CraftedImage;
using discfstest::kSmallJolietDocs;
using discfstest::kSmallJolietRoot;
using discfstest::Record;
using discfstest::ucs2;

// A folder that contains itself or its parent ends the walk with the damage before its path is
// handed out, as a look-up of that path refuses it.
TEST(ReaderPromise, AFolderThatContainsItselfIsNotHandedOut) {
    const std::pair<const char16_t*, std::uint32_t> loops[] = {{u"Self", kSmallJolietDocs},
                                                               {u"Up", kSmallJolietRoot}};
    for (const auto& [name, extent] : loops) {
        CraftedImage image = discfstest::smallImage();
        image.directory(kSmallJolietDocs, kSmallJolietRoot, {Record::folder(ucs2(name), extent)});
        auto volume = IsoVolume::open(std::make_unique<discfstest::MemorySource>(image.bytes()));
        ASSERT_TRUE(volume) << volume.error().text();
        std::vector<std::string> walkedPaths;
        const auto walked = (*volume)->walk([&](const std::string& path, const DirectoryEntry&) {
            walkedPaths.push_back(path);
            return true;
        });
        ASSERT_FALSE(walked);
        EXPECT_EQ(walked.error().kind, DiscErrorKind::Damaged);
        for (const std::string& path : walkedPaths)
            EXPECT_TRUE((*volume)->stat(path)) << path;
        EXPECT_EQ(discfstest::brokenVolumePromise(**volume), "");
    }
}

// A name with "\\" or "/" could not be looked up as one component: its folder is damaged.
TEST(ReaderPromise, ANameWithASeparatorIsDamage) {
    for (const char16_t* name : {u"readme\\txt", u"a/b"}) {
        CraftedImage image = discfstest::smallImage();
        image.directory(
            kSmallJolietDocs, kSmallJolietRoot,
            {Record::file(ucs2(name), 30, 12), Record::file(ucs2(u"other.txt"), 30, 3)});
        auto volume = IsoVolume::open(std::make_unique<discfstest::MemorySource>(image.bytes()));
        ASSERT_TRUE(volume) << volume.error().text();
        const auto listed = (*volume)->list("\\Docs");
        ASSERT_FALSE(listed);
        EXPECT_EQ(listed.error().kind, DiscErrorKind::Damaged);
        EXPECT_EQ(discfstest::brokenVolumePromise(**volume), "");
    }
}

// Two folders of one name in a folder: the walk goes into both, a look-up into the first, and
// what stands only in the second is no broken promise.
TEST(ReaderPromise, AFolderNameTwiceInItsParentLeadsALookUpIntoTheFirst) {
    CraftedImage image = discfstest::smallImage();
    image.directory(
        kSmallJolietRoot, kSmallJolietRoot,
        {Record::folder(ucs2(u"Docs"), kSmallJolietDocs), Record::folder(ucs2(u"Docs"), 25)});
    image.directory(25, kSmallJolietRoot, {Record::folder(ucs2(u"2024"), 26)});
    image.directory(26, 25, {});
    auto volume = IsoVolume::open(std::make_unique<discfstest::MemorySource>(image.bytes()));
    ASSERT_TRUE(volume) << volume.error().text();
    EXPECT_TRUE((*volume)->stat("\\Docs\\Grüße.txt"));
    EXPECT_FALSE((*volume)->stat("\\Docs\\2024"));
    EXPECT_EQ(discfstest::brokenVolumePromise(**volume), "");
}

} // namespace

namespace {

// A disc whose folder at sector `changed` reads as `later` from its second read on: the walk
// reads the folder once, the look-ups after it read it again, so they meet another entry under
// the walked name, as a reader would that answers a look-up with another entry than it walked.
class FolderChangedAfterItsFirstRead final : public discfs::SectorSource {
public:
    FolderChangedAfterItsFirstRead(std::vector<std::uint8_t> first, std::vector<std::uint8_t> later,
                                   std::uint32_t changed)
        : first_(std::move(first)), later_(std::move(later)), changed_(changed) {}

    discfs::DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override {
        const std::uint64_t at = std::uint64_t{lba} * 2048;
        if (at + out.size() > first_.size())
            return discfs::discError(discfs::DiscErrorKind::ReadFailed);
        const bool coversChanged = lba <= changed_ && changed_ < lba + out.size() / 2048;
        const bool changedNow = coversChanged && readBefore_;
        readBefore_ = readBefore_ || coversChanged;
        std::memcpy(out.data(), (changedNow ? later_ : first_).data() + at, out.size());
        return {};
    }
    std::uint32_t lastSessionStart() const override { return 0; }
    std::optional<std::uint32_t> sectorLimit() const override {
        return static_cast<std::uint32_t>(first_.size() / 2048);
    }
    bool isCurrent() override { return true; }

private:
    std::vector<std::uint8_t> first_;
    std::vector<std::uint8_t> later_;
    std::uint32_t changed_;
    bool readBefore_ = false;
};

// A look-up of a walked path must find the very entry walked: another entry under the same
// name breaks the promise, whether its extent, its size or its kind differs.
TEST(ReaderPromise, ALookUpOfAWalkedPathFindsTheVeryEntryWalked) {
    const Record walked = Record::file(ucs2(u"Readme.txt"), 30, 9);
    Record elsewhere = walked;
    elsewhere.extent = 31;
    Record longer = walked;
    longer.length = 10;
    const Record folder = Record::folder(ucs2(u"Readme.txt"), 24);
    for (const Record& later : {elsewhere, longer, folder}) {
        CraftedImage first = discfstest::smallImage();
        first.directory(kSmallJolietDocs, kSmallJolietRoot, {walked});
        first.directory(24, kSmallJolietDocs, {});
        CraftedImage changed = first;
        changed.directory(kSmallJolietDocs, kSmallJolietRoot, {later});
        auto volume = IsoVolume::open(std::make_unique<FolderChangedAfterItsFirstRead>(
            first.bytes(), changed.bytes(), kSmallJolietDocs));
        ASSERT_TRUE(volume) << volume.error().text();
        EXPECT_THAT(discfstest::brokenVolumePromise(**volume),
                    ::testing::HasSubstr("at the walked path \\Docs\\Readme.txt, not the file"));
    }
}

// Names that differ only in letter case or in trailing dots, on discs with and without Joliet
// names, a name twice and names with versions (on a Joliet disc beside the same name without
// one, alone, and a folder's): every look-up of a walked name and of its neighbours answers as
// the disc-name rules say, so the promise holds.
TEST(ReaderPromise, NamesThatDifferInCaseOrDotsAnswerAsTheRulesSay) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> discs;
    CraftedImage joliet = discfstest::smallImage();
    joliet.directory(
        kSmallJolietDocs, kSmallJolietRoot,
        {Record::file(ucs2(u"NOTES.txt"), 30, 1), Record::file(ucs2(u"notes.txt"), 31, 2),
         Record::file(ucs2(u"x.txt"), 30, 3), Record::file(ucs2(u"x.txt."), 31, 4),
         Record::file(ucs2(u"z."), 30, 7), Record::file(ucs2(u"z.."), 31, 8),
         Record::file(ucs2(u"Solo.TXT"), 30, 9), Record::file(ucs2(u"twice"), 30, 10),
         Record::file(ucs2(u"twice"), 31, 11), Record::folder(ucs2(u"Ärger"), 24),
         Record::file(ucs2(u"ärger"), 31, 12), Record::file(ucs2(u"NOTES"), 30, 14),
         Record::file(ucs2(u"NOTES;1234"), 31, 15), Record::file(ucs2(u"q.txt;1"), 30, 16),
         Record::file(ucs2(u"p.txt"), 31, 17), Record::file(ucs2(u"p.txt;1"), 30, 18),
         Record::file(ucs2(u"Make.;1"), 31, 19), Record::folder(ucs2(u"Inner;2"), 25)});
    joliet.directory(24, kSmallJolietDocs, {Record::file(ucs2(u"in.txt"), 30, 13)});
    joliet.directory(25, kSmallJolietDocs, {Record::file(ucs2(u"in.txt;1"), 31, 20)});
    discs.emplace_back("crafted Joliet", joliet.bytes());
    CraftedImage iso = discfstest::smallImage(false);
    iso.directory(22, discfstest::kSmallIsoRoot,
                  {Record::file("NOTES.TXT;1", 30, 1), Record::file("NOTES.TXT;2", 31, 2),
                   Record::file("MAKEFILE.;1", 30, 3), Record::file("MAKEFILE", 31, 4),
                   Record::file("X.", 30, 5), Record::file("Y;1", 31, 6),
                   Record::file("Solo.txt", 30, 7), Record::file("Readme.txt", 31, 8),
                   Record::file("README.TXT;1", 30, 9), Record::folder("Inner", 24)});
    iso.directory(24, 22, {Record::file("IN.TXT;1", 30, 13)});
    discs.emplace_back("crafted ISO 9660", iso.bytes());
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("discfs/fuzz/seeds/first")) {
        if (!name.starts_with("neighbours") && !name.starts_with("versions"))
            continue;
        std::vector<std::uint8_t> disc(512 * 2048, 0);
        std::copy(bytes.begin(), bytes.end(), disc.begin() + 16 * 2048);
        discs.emplace_back(name, std::move(disc));
    }
    ASSERT_EQ(discs.size(), 5u);
    for (auto& [name, bytes] : discs) {
        SCOPED_TRACE(name);
        auto volume = IsoVolume::open(std::make_unique<discfstest::MemorySource>(bytes));
        ASSERT_TRUE(volume) << volume.error().text();
        EXPECT_EQ(discfstest::brokenVolumePromise(**volume), "");
    }
}

} // namespace
