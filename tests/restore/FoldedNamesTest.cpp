// Restores of a backup whose tree holds names that the target's volume takes for one: BIG.BIN
// beside the split file big.bin, Docs\Notes.txt and Docs\NOTES.TXT, Docs\x.txt and
// Docs\x.txt. (exFAT, a case-insensitive folder and most network shares fold letter case; FAT
// also drops trailing dots), the file empty beside the folder Empty, the folder DOCS beside
// Docs; and letters beyond Latin-1 that exFAT's upcase table folds (ạ and Ạ, ǆ and Ǆ, ａ and Ａ,
// the folders Ạ and ạ), letters it keeps apart (ı and I, ſ and S), and FAT's short names
// (longfilename.txt answers to LONGFI~1.TXT). In every replace mode the file that comes second
// to the name is not restored, nobody is asked about it, it is not counted as skipped, and its
// error row names the file or folder that holds the name, which keeps its bytes; no temporary
// file is left. A folder that comes second is the one the restore made, and its files go into
// it; both names of a pair the volume keeps apart are restored. Onto an exFAT volume mounted
// through FUSE where the test may mount one, and onto stand-ins that take names for one as such
// volumes do, by rules written in the stand-in.

#include "EmulatedRestoreFixture.h"
#include "StandInVolume.h"

#include "restore/FileLibrary.h"
#include "restore/RestoreOptions.h"
#include "tests/support/ExfatVolume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;
using restore::ReplaceMode;

// A volume the restores of these tests write to: the stand-ins, and the exFAT volume where it
// can be mounted.
struct FoldingVolume {
    std::string name;
    std::string folder; // the restore's target
    restore::FileCalls calls;
    bool likeFat; // trailing dots dropped, short names answered
};

std::vector<FoldingVolume> foldingVolumes(const std::string& standInTarget,
                                          const testsupport::ExfatVolume& exfat) {
    std::vector<FoldingVolume> all{
        {"a stand-in that folds by exFAT's upcase table", standInTarget,
         StandInVolume{.foldsCase = true}.calls(), false},
        {"a stand-in that takes names for one as FAT does", standInTarget,
         StandInVolume{.foldsCase = true, .dropsTrailingDots = true, .shortNames = true}.calls(),
         true},
    };
    if (exfat.mounted())
        all.push_back({"an exFAT volume through FUSE", (exfat.path() / "target").string(),
                       restore::FileCalls{}, false});
    else
        std::cout << "no exFAT volume (" << exfat.skipReason() << "): the stand-ins only\n";
    return all;
}

class FoldedNames : public EmulatedRestore {
protected:
    FoldedNames() : EmulatedRestore({.caseTwins = true, .dotTwins = true}) {}
};

TEST_F(FoldedNames, NoFileOfTheRestoreReplacesAnother) {
    testsupport::ExfatVolume exfat(temp.path());
    for (const FoldingVolume& volume : foldingVolumes(targetFolder(), exfat)) {
        for (const ReplaceMode mode : {ReplaceMode::ReplaceAll, ReplaceMode::Ask,
                                       ReplaceMode::ReplaceIfOlder, ReplaceMode::SkipExisting}) {
            SCOPED_TRACE(volume.name + ", " + restore::replaceModeCaption(mode).toStdString());
            page.showRestoreStep(core::kEditStep);
            fs::remove_all(volume.folder);
            fs::create_directories(volume.folder);
            startAfresh();
            page.setRestoreTarget(QString::fromStdString(volume.folder));
            standOn(volume.calls);
            replacePrompt.questions.clear();
            setMode(mode);
            readIndex();
            page.startRestore();

            const QString target = QString::fromStdString(volume.folder) + u'/';
            const QString heldFor = QStringLiteral(
                "Not restored: the target's file system holds this name for another file of the "
                "restore: ");
            QStringList errors{heldFor + target + "BIG.BIN|" + target + "big.bin",
                               heldFor + target + "Docs/Notes.txt|" + target + "Docs/NOTES.TXT"};
            if (volume.likeFat)
                errors << heldFor + target + "Docs/x.txt|" + target + "Docs/x.txt.";
            errors << QStringLiteral("Not restored: the target's file system holds this name for "
                                     "a folder of the restore: ") +
                          target + "Empty|" + target + "empty";
            EXPECT_EQ(errorNotes(), errors);
            EXPECT_TRUE(replacePrompt.questions.empty()) << "nobody is asked";
            const QString disc4 =
                volume.likeFat ? QStringLiteral("Backup #4 3 files restored. 3 files error.")
                               : QStringLiteral("Backup #4 4 files restored. 2 files error.");
            EXPECT_EQ(outputNotes(),
                      (QStringList{"Backup #1 Success. 3 files restored.", "Backup #2 Success.",
                                   "Backup #3 3 files restored. 1 file error.", disc4}));
            EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");

            // The first file to a name keeps it, with its bytes; nothing else is left there.
            std::map<std::string, std::string> expected = expectedTree();
            expected.erase("big.bin");
            expected.erase("Docs/NOTES.TXT");
            expected.erase("empty");
            if (volume.likeFat)
                expected.erase("Docs/x.txt.");
            expected["Docs/three.txt"] = expected.at("DOCS/three.txt");
            expected.erase("DOCS/three.txt");
            EXPECT_EQ(treeBelow(volume.folder), expected);
            fs::remove_all(volume.folder);
        }
    }
}

// A killed restore could leave the file it made to learn how the volume folds names (in a folder
// it wrote to): the next restore removes it, and on a volume that keeps every name apart every
// file is restored, the names that differ only in letter case or a trailing dot included.
TEST_F(FoldedNames, AFileLeftToLearnTheFoldingIsRemovedAndFoldsNothing) {
    const std::string probe =
        restore::FileLibrary::temporaryName(QByteArrayLiteral("/name folding")).toStdString();
    for (const ReplaceMode mode : {ReplaceMode::ReplaceAll, ReplaceMode::Ask}) {
        SCOPED_TRACE(restore::replaceModeCaption(mode).toStdString());
        page.showRestoreStep(core::kEditStep);
        startAfresh();
        fs::create_directories(target("Docs"));
        for (const std::string& left : {target(probe), target("Docs/" + probe)})
            std::ofstream(left) << "left by a killed restore";
        standOn(StandInVolume{}.calls());
        replacePrompt.questions.clear();
        setMode(mode);
        readIndex();
        page.startRestore();

        EXPECT_EQ(errorNotes(), QStringList{});
        EXPECT_EQ(outputNotes(),
                  (QStringList{"Backup #1 Success. 3 files restored.", "Backup #2 Success.",
                               "Backup #3 Success. 4 files restored.",
                               "Backup #4 Success. 6 files restored."}));
        EXPECT_TRUE(replacePrompt.questions.empty());
        EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
        EXPECT_TRUE(treeBelow(targetFolder()) == set.restoredTree())
            << treeDifferences(set.restoredTree(), treeBelow(targetFolder()));
    }
}

// The set with letters beyond Latin-1 and FAT's short names.
class WiderFoldedNames : public EmulatedRestore {
protected:
    WiderFoldedNames() : EmulatedRestore({.widerTwins = true, .shortNameTwins = true}) {}

    // Restores everything into `folder` on the volume of `calls` in `mode`.
    void restoreInto(const std::string& folder, restore::FileCalls calls, ReplaceMode mode) {
        page.showRestoreStep(core::kEditStep);
        fs::remove_all(folder);
        fs::create_directories(folder);
        startAfresh();
        page.setRestoreTarget(QString::fromStdString(folder));
        standOn(std::move(calls));
        replacePrompt.questions.clear();
        setMode(mode);
        readIndex();
        page.startRestore();
    }
};

TEST_F(WiderFoldedNames, TheVolumeTellsWhichNamesAreOne) {
    testsupport::ExfatVolume exfat(temp.path());
    for (const FoldingVolume& volume : foldingVolumes(targetFolder(), exfat)) {
        for (const ReplaceMode mode : {ReplaceMode::ReplaceAll, ReplaceMode::Ask,
                                       ReplaceMode::ReplaceIfOlder, ReplaceMode::SkipExisting}) {
            SCOPED_TRACE(volume.name + ", " + restore::replaceModeCaption(mode).toStdString());
            restoreInto(volume.folder, volume.calls, mode);

            const QString at = QString::fromStdString(volume.folder) + u'/';
            // The second name of each pair the volume takes for one, and the first, which holds it.
            std::vector<std::pair<std::string, std::string>> held{
                {"Folds/Ạ.txt", "Folds/ạ.txt"},
                {"Folds/Ǆ.txt", "Folds/ǆ.txt"},
                {"Folds/Ａ.txt", "Folds/ａ.txt"},
                {"Folds/ạ/n.txt", "Folds/Ạ/n.txt"}};
            if (volume.likeFat)
                held.emplace_back("Short/LONGFI~1.TXT", "Short/longfilename.txt");
            QStringList errors;
            for (const auto& [second, first] : held)
                errors << QStringLiteral("Not restored: the target's file system holds this name "
                                         "for another file of the restore: ") +
                              at + QString::fromStdString(first) + u'|' + at +
                              QString::fromStdString(second);
            EXPECT_EQ(errorNotes(), errors);
            EXPECT_TRUE(replacePrompt.questions.empty()) << "nobody is asked";
            const int onDisc4 = 18; // two.txt, z.txt and the pairs
            const int errorCount = static_cast<int>(held.size());
            EXPECT_EQ(outputNotes(),
                      (QStringList{"Backup #1 Success. 2 files restored.", "Backup #2 Success.",
                                   "Backup #3 Success. 2 files restored.",
                                   QStringLiteral("Backup #4 %1 files restored. %2 files error.")
                                       .arg(onDisc4 - errorCount)
                                       .arg(errorCount)}));
            EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");

            // The first of each pair keeps its bytes; ı.txt and I.txt, ſ.txt and S.txt, and the
            // names a volume without short names keeps apart are all there; the folder ạ is Ạ.
            std::map<std::string, std::string> expected = set.restoredTree();
            for (const auto& [second, first] : held)
                expected.erase(second);
            expected.erase("Folds/ạ/");
            EXPECT_TRUE(treeBelow(volume.folder) == expected)
                << treeDifferences(expected, treeBelow(volume.folder));
            fs::remove_all(volume.folder);
        }
    }
}

} // namespace
