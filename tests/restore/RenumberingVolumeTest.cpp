// VORKAN2's restore (the restore page over the engine library and an emulated drive) onto a
// volume that gives its files new numbers (exFAT, FAT, FUSE and network volumes), in the mode
// the page starts with ("Ask before replacing existing file"). Onto an exFAT volume through
// FUSE where the test may mount one, the kernel made to forget every file it does not hold open
// at each load-disc prompt and just before each rename of a restored file; where it cannot
// mount, those cases skip and a stand-in that renumbers at every look takes the set of many
// files.
//
// A set of a few thousand files, whole files and a split file joined across discs: every file
// restored, byte for byte, with no error row and no temporary file left. A set with names that
// exFAT takes for one (letter case): the file that comes second gets its error row, counted as
// an error of its disc, nobody is asked, and the first keeps its bytes.

#include "EmulatedRestoreFixture.h"
#include "StandInVolume.h"

#include "restore/RestoreOptions.h"
#include "tests/support/ExfatVolume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;

constexpr int kManyFiles = 2'000;

class RenumberingVolume : public EmulatedRestore {
protected:
    explicit RenumberingVolume(const BackupSetOnDiscs::Variant& variant)
        : EmulatedRestore(variant) {
        // The user loads each disc asked for; meanwhile the kernel forgets the files.
        discPrompt.onRequest = [this](const drives::LoadDiscRequest& request) {
            if (exfat && exfat->mounted())
                testsupport::ExfatVolume::forgetCachedInodes();
            discPrompt.cancel = user.promptLoadDisc(request).cancelled;
        };
    }

    // The exFAT volume mounted: true, or false and skipReason() says why not.
    bool mountExfat() {
        exfat.emplace(temp.path());
        return exfat->mounted();
    }

    std::string exfatTarget() const { return (exfat->path() / "target").string(); }

    // The calls of the exFAT volume, whose kernel forgets every file not held open just
    // before each rename.
    static restore::FileCalls forgettingAtRenames() {
        restore::FileCalls calls;
        calls.rename = [](int folder, const char* from, const char* to, unsigned flags) {
            testsupport::ExfatVolume::forgetCachedInodes();
            return ::renameat2(folder, from, folder, to, flags);
        };
        return calls;
    }

    // Everything restored into `folder` on the volume of `calls`, in the mode the page starts
    // with.
    void restoreInto(const std::string& folder, restore::FileCalls calls) {
        fs::create_directories(folder);
        page.setRestoreTarget(QString::fromStdString(folder));
        standOn(std::move(calls));
        setMode(restore::RestoreOptions{}.restoreMode);
        readIndex();
        page.startRestore();
    }

    std::optional<testsupport::ExfatVolume> exfat; // unmounted before `temp` goes
};

class ManyFilesOnARenumberingVolume : public RenumberingVolume {
protected:
    ManyFilesOnARenumberingVolume() : RenumberingVolume({.manyFiles = kManyFiles}) {}

    void expectEveryFileRestored(const std::string& folder) {
        EXPECT_EQ(outputNotes(),
                  (QStringList{"Backup #1 Success. 1002 files restored.", "Backup #2 Success.",
                               "Backup #3 Success. 502 files restored.",
                               "Backup #4 Success. 502 files restored."}));
        const QStringList errors = errorNotes();
        EXPECT_TRUE(errors.isEmpty())
            << errors.size()
            << " error rows, the first: " << errors.mid(0, 5).join(u'\n').toStdString();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        EXPECT_TRUE(replacePrompt.questions.empty());
        EXPECT_EQ(user.requests.size(), 3u);
        // Byte for byte, and nothing else: no temporary file.
        const std::map<std::string, std::string> restored = treeBelow(folder);
        const std::map<std::string, std::string> expected = set.restoredTree();
        EXPECT_TRUE(restored == expected) << treeDifferences(expected, restored);
    }
};

TEST_F(ManyFilesOnARenumberingVolume, OntoExfatEveryFileIsRestored) {
    if (!mountExfat())
        GTEST_SKIP() << exfat->skipReason() << "; OntoAStandInEveryFileIsRestored stands in";
    restoreInto(exfatTarget(), forgettingAtRenames());
    expectEveryFileRestored(exfatTarget());
}

// Run also where an exFAT volume can be mounted: the stand-in renumbers at every look.
TEST_F(ManyFilesOnARenumberingVolume, OntoAStandInEveryFileIsRestored) {
    restoreInto(targetFolder(), StandInVolume{}.calls());
    expectEveryFileRestored(targetFolder());
}

class CaseTwinsOnExfat : public RenumberingVolume {
protected:
    CaseTwinsOnExfat() : RenumberingVolume({.caseTwins = true}) {}
};

TEST_F(CaseTwinsOnExfat, TheSecondOfTwoNamesIsHeldAndCountedAsAnError) {
    if (!mountExfat())
        GTEST_SKIP() << exfat->skipReason() << "; FoldedNames covers stand-ins that fold";
    restoreInto(exfatTarget(), forgettingAtRenames());

    const QString at = QString::fromStdString(exfatTarget()) + u'/';
    const QString heldFor = QStringLiteral(
        "Not restored: the target's file system holds this name for another file of the "
        "restore: ");
    EXPECT_EQ(errorNotes(),
              (QStringList{heldFor + at + "BIG.BIN|" + at + "big.bin",
                           heldFor + at + "Docs/Notes.txt|" + at + "Docs/NOTES.TXT",
                           QStringLiteral("Not restored: the target's file system holds this "
                                          "name for a folder of the restore: ") +
                               at + "Empty|" + at + "empty"}));
    EXPECT_EQ(outputNotes(),
              (QStringList{"Backup #1 Success. 3 files restored.", "Backup #2 Success.",
                           "Backup #3 2 files restored. 1 file error.",
                           "Backup #4 3 files restored. 2 files error."}));
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    EXPECT_TRUE(replacePrompt.questions.empty()) << "nobody is asked";

    // The first file to a name keeps it, with its bytes; the folder DOCS is Docs there.
    std::map<std::string, std::string> expected = set.restoredTree();
    for (const char* second : {"big.bin", "Docs/NOTES.TXT", "empty", "DOCS/"})
        expected.erase(second);
    expected["Docs/three.txt"] = expected.at("DOCS/three.txt");
    expected.erase("DOCS/three.txt");
    const std::map<std::string, std::string> restored = treeBelow(exfatTarget());
    EXPECT_TRUE(restored == expected) << treeDifferences(expected, restored);
}

} // namespace
