// The restore of a backup set from emulated drives through the engine library, as the program
// restores: the index read from disc 1, everything ticked, the discs loaded when the load-disc
// prompt asks for them, every byte and folder compared with the sources. Then the same set with
// stops and resumes, the replace modes, a full disk, a disc of another backup, files ticked
// only on a later disc and the same label in two drives.

#include "EmulatedRestoreFixture.h"

#include "restore/RestoreAction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace restoretest;

TEST_F(EmulatedRestore, EveryByteAndFolderComesBack) {
    readIndex();
    page.StartRestore();
    EXPECT_EQ(TreeBelow(targetFolder()), expectedTree());
    EXPECT_EQ(outputNotes(),
              (QStringList{"Backup #1 Success. 2 files restored.", "Backup #2 Success.",
                           "Backup #3 Success. 2 files restored.",
                           "Backup #4 Success. 2 files restored."}));
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    EXPECT_TRUE(grids.restoreErrors().dataRows() == 0);
    // Disc 1 was still in the drive from reading the index; each later disc was asked for.
    ASSERT_EQ(user.requests.size(), 3u);
    EXPECT_EQ(user.requests[0].restoreDiscs, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(user.requests[0].restoreDone, 1);
    // The joined file is dated as the index says; a copied file as its disc file.
    const QDateTime bigTime = QFileInfo(QString::fromStdString(target("big.bin"))).lastModified();
    EXPECT_EQ(bigTime.toString("yyyyMMddHHmmss").toULongLong(), set.bigStamp);
    EXPECT_EQ(QFileInfo(QString::fromStdString(target("a.txt"))).lastModified(), bigTime);
    EXPECT_FALSE(state.ActionBusy || state.TaskInProgress || state.DriveInUse);
    EXPECT_TRUE(page.restoreAction().runState().ActionPrepared);

    // Back to the first step: the piece rows go.
    const int withPieces = page.tree().rowCount();
    page.RestoreTab_Switch(core::kEditStep);
    EXPECT_EQ(page.tree().rowCount(), withPieces - 4);
}

// Stops at a prompt or inside a copy or a join; Restore pressed again goes on and the set comes
// back byte for byte. No temporary file outlives a run: a split file half joined when the run
// stops is joined again from its first disc.
TEST_F(EmulatedRestore, StopAndResume) {
    struct Case {
        const char* name;
        int stopAtPrompt;     // the prompt the user stops at; 0: none
        const char* stopPath; // stopped while this target is written ...
        int nth;              // ... for the nth time
        QString resumedAt;    // the first output row of the resumed run
    };
    const QString fromDisc1 = "Backup #1 Success. 2 files restored.";
    const Case cases[] = {
        {"after disc 1, big.bin half joined", 1, nullptr, 0, fromDisc1},
        {"after disc 3, big.bin whole", 3, nullptr, 0, "Backup #4 Success. 2 files restored."},
        {"inside the join on its first disc", 0, "big.bin", 2, fromDisc1},
        {"inside the join on a later disc", 0, "big.bin", 3, fromDisc1},
        {"in a later row of its first disc", 0, "c.txt", 1, fromDisc1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(targetFolder());
        std::filesystem::create_directories(targetFolder());
        grids.output(core::ActionPage::Restore).clear();
        grids.restoreErrors().clear();
        user.requests.clear();
        user.stopAt = c.stopAtPrompt;
        if (c.stopPath)
            stopWhileRestoring(c.stopPath, c.nth);
        readIndex();
        page.StartRestore();
        EXPECT_EQ(eventLog.texts().back(), "Action stop by user.");
        EXPECT_NE(TreeBelow(targetFolder()), expectedTree());
        EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
        if (c.stopPath) {
            ASSERT_EQ(errorNotes().size(), 1);
            EXPECT_EQ(errorNotes()[0],
                      "Stop by user.|" + QString::fromStdString(target(c.stopPath)));
        }

        // Restore again: the run goes on where it stopped.
        pump.onPass = nullptr;
        user.stopAt = 0;
        grids.output(core::ActionPage::Restore).clear();
        page.StartRestore();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        ASSERT_FALSE(outputNotes().isEmpty());
        EXPECT_EQ(outputNotes().front(), c.resumedAt);
        EXPECT_EQ(TreeBelow(targetFolder()), expectedTree())
            << "nothing left out, nothing left over";
        page.RestoreTab_Switch(core::kEditStep);
    }
}

// Mode 2 replaces a target of the backup's date and keeps a newer one; mode 1 asks, and
// "&Replace All" holds until the discs of one pass are done.
TEST_F(EmulatedRestore, ReplaceModes) {
    readIndex();
    page.StartRestore();
    ASSERT_EQ(TreeBelow(targetFolder()), expectedTree());
    {
        std::ofstream(target("z.txt")) << "newer";
        std::ofstream(target("a.txt")) << "changed, same date";
        const auto old = std::filesystem::last_write_time(target("big.bin"));
        std::filesystem::last_write_time(target("a.txt"), old);
    }
    restore::RestoreOptions options = page.options();
    options.RestoreMode = restore::ReplaceMode::ReplaceIfOlder;
    page.setOptions(options);
    grids.output(core::ActionPage::Restore).clear();
    page.StartRestore();
    std::map<std::string, std::string> expected = expectedTree();
    expected["z.txt"] = Fingerprint("newer");
    EXPECT_EQ(TreeBelow(targetFolder()), expected);
    EXPECT_EQ(outputNotes().back(), "Backup #4 Success. 1 file restored. 1 file skipped.");

    options.RestoreMode = restore::ReplaceMode::Ask;
    page.setOptions(options);
    using A = restore::ReplaceAnswer;
    replacePrompt.answers = {A::Skip, A::ReplaceAll, A::Replace, A::Replace, A::Replace};
    std::ofstream(target("a.txt")) << "mine";
    grids.output(core::ActionPage::Restore).clear();
    page.StartRestore();
    QStringList asked;
    const auto leaf = [](QString path) {
        return QFileInfo(path.replace(u'\\', u'/')).fileName();
    };
    for (const restore::ReplaceQuestion& question : replacePrompt.questions)
        asked << leaf(question.targetPath) + u' ' + leaf(question.backup.iconPath);
    // a.txt kept; big.bin replaced with every later file of disc 1 (c.txt not asked about);
    // the discs after the next prompt ask again. A split file shows the target's icon twice.
    EXPECT_EQ(asked, (QStringList{"a.txt a.txt", "big.bin big.bin", "one.txt one.txt",
                                  "two.txt two.txt", "z.txt z.txt"}));
    expected = expectedTree();
    expected["a.txt"] = Fingerprint("mine");
    EXPECT_EQ(TreeBelow(targetFolder()), expected);
}

// The disk fills while piece 2 is joined: the original target stays, the action ends.
TEST_F(EmulatedRestore, DiskFullAtAPiece) {
    std::filesystem::create_directories(targetFolder());
    std::ofstream(target("big.bin")) << "original";
    write = [](int fd, const char* data, std::size_t size) -> ssize_t {
        struct stat st {};
        if (::fstat(fd, &st) == 0 &&
            st.st_size + static_cast<off_t>(size) > BackupSetOnDiscs::kPiece &&
            st.st_size < 2 * BackupSetOnDiscs::kPiece) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    readIndex();
    page.StartRestore();
    std::ifstream in(target("big.bin"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "original");
    EXPECT_EQ(errorNotes(),
              QStringList{"No space left on device|" + QString::fromStdString(target("big.bin"))});
    EXPECT_EQ(outputNotes(), QStringList{"Backup #1 Failed: Insufficient HDD space."});
    const QStringList events = eventLog.texts();
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events[events.size() - 2], "*Failed: Insufficient HDD space.");
    EXPECT_EQ(events.back(), "*Action stop: Insufficient HDD space.");
    EXPECT_EQ(state.ActionAborted, -1);
    EXPECT_FALSE(eventLog.texts().contains("Restore action finished."));
    for (const auto& [path, bytes] : TreeBelow(targetFolder()))
        EXPECT_EQ(path.find(".restore-"), std::string::npos) << path;
}

// Disc 3 of another backup of the job carries the same label: its last piece does not make
// this big.bin.
TEST_F(EmulatedRestore, ADiscOfAnotherBackupWithTheSameLabel) {
    const BackupSetOnDiscs other(temp, "other", {.lastPiece = 150'000});
    std::map<int, std::string> mixed = set.images;
    mixed[3] = other.images.at(3);
    user.images = &mixed;
    readIndex();
    page.StartRestore();
    EXPECT_EQ(errorNotes(),
              QStringList{"File restore failed.|" + QString::fromStdString(target("big.bin"))});
    EXPECT_FALSE(std::filesystem::exists(target("big.bin")));
    EXPECT_EQ(outputNotes()[2], "Backup #3 1 file restored. 1 file error.");
}

// Only a file on disc 4 is ticked: its folder, whose row lies on disc 3, is made for it.
TEST_F(EmulatedRestore, AFileTickedOnlyOnALaterDisc) {
    readIndex();
    page.RestoreTab_Switch(core::kEditStep);
    page.pbInvertSelection_Click();
    int two = 0;
    for (int r = 1; r <= page.tree().rowCount(); ++r)
        if (page.tree().row(r).pathOnDisc == "Docs\\two.txt")
            two = r;
    ASSERT_GT(two, 0);
    page.CheckBoxClicked(two, restore::RestoreCheckState::Checked);
    page.RestoreTab_Switch(core::kReadyStep);
    page.StartRestore();
    EXPECT_EQ(TreeBelow(targetFolder()),
              (std::map<std::string, std::string>{
                  {"Docs/", ""}, {"Docs/two.txt", Fingerprint(set.files.at("Docs/two.txt"))}}));
    EXPECT_EQ(outputNotes(), QStringList{"Backup #4 Success. 1 file restored."});
    ASSERT_EQ(user.requests.size(), 1u) << "disc 1 in the drive is not the one needed";
    EXPECT_EQ(user.requests[0].restoreDiscs, std::vector<int>{4});
}

// Two drives, and at the first prompt the user puts disc 1 into both: each needed disc is
// restored once and none is passed over.
TEST_F(EmulatedRestore, TheSameLabelInTwoDrives) {
    state.DeviceLetters = QStringLiteral("E:F:");
    state.Devices.dvcType = 1;
    state.Devices.dvcM_Eject = 1;
    state.Devices.dvcM_ErrorMax = 3;
    readIndex();
    user.load('F', set.images.at(1));
    user.okOnlyAt = 1;
    page.StartRestore();
    EXPECT_EQ(TreeBelow(targetFolder()), expectedTree());
    QStringList labels;
    for (const QString& note : outputNotes())
        labels << note.left(9);
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Backup #1", "Backup #2", "Backup #3", "Backup #4"}));
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
}

} // namespace
