/*
 * Builds a two-session disc image file with the engine. The first session, holding old.bin, is
 * written from sector 0. The second imports old.bin by its absolute extent, adds a new file under
 * a new folder and is written at sector kStart of the same file. The first session must be
 * produced and planned before the second, because the import needs its data location. A failed
 * step is reported to the running test and returns the partly filled result.
 */
#include "TwoSessionImage.h"

#include "FixtureTree.h"
#include "ProducedImage.h"

#include "engine/layout/LayoutDir.h"

#include <gtest/gtest.h>

namespace testing_support {

TwoSessionImage writeTwoSessionImage(TempFolder& temp, const std::string& disc) {
    TwoSessionImage made;
    made.oldData = patternBytes(5000, 1);
    made.newData = patternBytes(70'000, 2);

    // With the UDF bridge the first session's data lies above sector 257, where the later
    // session's bridge can point at it.
    dw::ImageEngine first;
    first.volumeId().set("Session 1");
    const std::string oldSource = temp.writeFile("old.bin", made.oldData);
    EXPECT_NE(first.insertFileWithName(u"\\", {oldSource, true}, u"old.bin", u"", {}), 0);
    if (first.prepare() == 0) {
        ADD_FAILURE() << "the first session cannot be prepared";
        return made;
    }
    produceIntoFile(first, {0, 0}, disc);
    // The absolute sector of old.bin's data: the first session's data start plus the file's extent
    // within the data area.
    const std::uint32_t oldExtent =
        first.plan()->dataStart +
        first.layout().findChild(first.layout().root(), u"old.bin")->extent;

    dw::ImageEngine second;
    second.volumeId().set("Session 2");
    dw::FileDescription old;
    old.name = u"old.bin";
    old.size = made.oldData.size();
    dw::EntrySource imported;
    // Given an imported extent, the entry refers to the first session's data rather than to a
    // source file.
    imported.importedExtent = oldExtent;
    EXPECT_NE(second.layout().addFileNode(second.layout().root(), old, imported), nullptr);
    EXPECT_NE(second.createDir(u"\\", u"new folder"), 0);
    const std::string newSource = temp.writeFile("new.bin", made.newData);
    EXPECT_NE(second.insertFileWithName(u"\\new folder", {newSource, true}, u"new.bin", u"", {}),
              0);
    if (second.prepare() == 0) {
        ADD_FAILURE() << "the second session cannot be prepared";
        return made;
    }
    // Both members are kStart, placing the second session at sector 30,000 of the same file.
    produceIntoFile(second, {TwoSessionImage::kStart, TwoSessionImage::kStart}, disc);
    made.secondSectors = static_cast<std::uint32_t>(second.imageSize());
    return made;
}

} // namespace testing_support
