// Cases the reader's promises (VolumePromises.h) caught in the libFuzzer target and the
// mutation test: a walk hands out only what a look-up finds, and no name holds a separator.

#include "CraftedImage.h"
#include "MemorySource.h"
#include "VolumePromises.h"

#include "discfs/IsoVolume.h"

#include <gtest/gtest.h>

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
