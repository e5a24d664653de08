// Restores of a backup whose tree holds names that the target's volume takes for one: BIG.BIN
// beside the split file big.bin, Docs\Notes.txt and Docs\NOTES.TXT, Docs\x.txt and
// Docs\x.txt. (exFAT, a case-insensitive folder and most network shares fold letter case; FAT
// also drops trailing dots), the file empty beside the folder Empty, the folder DOCS beside
// Docs. In every replace mode the file that comes second to the name is not restored, nobody is
// asked about it, it is not counted as skipped, and its error row names the file or folder that
// holds the name, which keeps its bytes; no temporary file is left. A folder that comes second
// is the one the restore made, and its files go into it. Onto an exFAT volume mounted through
// FUSE where the test may mount one, and onto stand-ins that fold names as such volumes do.

#include "EmulatedRestoreFixture.h"
#include "StandInVolume.h"

#include "restore/RestoreOptions.h"
#include "tests/support/ExfatVolume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;
using restore::ReplaceMode;

class FoldedNames : public EmulatedRestore {
protected:
    FoldedNames() : EmulatedRestore({.caseTwins = true, .dotTwins = true}) {}

    struct Volume {
        std::string name;
        std::string folder; // the restore's target
        restore::FileCalls calls;
        bool dropsTrailingDots;
    };

    // The volumes of the test: the stand-ins, and the exFAT volume where it can be mounted.
    std::vector<Volume> volumes(const testsupport::ExfatVolume& exfat) const {
        std::vector<Volume> all{
            {"a stand-in that folds letter case", targetFolder(),
             StandInVolume{.foldsCase = true}.calls(), false},
            {"a stand-in that folds letter case and trailing dots, as FAT", targetFolder(),
             StandInVolume{.foldsCase = true, .dropsTrailingDots = true}.calls(), true},
        };
        if (exfat.mounted())
            all.push_back({"an exFAT volume through FUSE", (exfat.path() / "target").string(),
                           restore::FileCalls{}, false});
        else
            std::cout << "no exFAT volume (" << exfat.skipReason() << "): the stand-ins only\n";
        return all;
    }
};

TEST_F(FoldedNames, NoFileOfTheRestoreReplacesAnother) {
    testsupport::ExfatVolume exfat(temp.path());
    for (const Volume& volume : volumes(exfat)) {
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
            if (volume.dropsTrailingDots)
                errors << heldFor + target + "Docs/x.txt|" + target + "Docs/x.txt.";
            errors << QStringLiteral("Not restored: the target's file system holds this name for "
                                     "a folder of the restore: ") +
                          target + "Empty|" + target + "empty";
            EXPECT_EQ(errorNotes(), errors);
            EXPECT_TRUE(replacePrompt.questions.empty()) << "nobody is asked";
            const QString disc4 =
                volume.dropsTrailingDots
                    ? QStringLiteral("Backup #4 3 files restored. 3 files error.")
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
            if (volume.dropsTrailingDots)
                expected.erase("Docs/x.txt.");
            expected["Docs/three.txt"] = expected.at("DOCS/three.txt");
            expected.erase("DOCS/three.txt");
            EXPECT_EQ(treeBelow(volume.folder), expected);
            fs::remove_all(volume.folder);
        }
    }
}

} // namespace
