// The restore of a backup set from emulated drives through the engine library, as the program
// restores: the index read from disc 1, everything ticked, the discs loaded when the load-disc
// prompt asks for them, every byte and folder compared with the sources. Then the same set with
// stops and resumes, the replace modes, a full disk, a disc of another backup, files ticked
// only on a later disc, the same label in two drives, a file missing on its disc, the failed-disc
// maximum and two needed discs in two drives at once.

#include "EmulatedRestoreFixture.h"

#include "restore/RestoreAction.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace restoretest;

TEST_F(EmulatedRestore, EveryByteAndFolderComesBack) {
    readIndex();
    page.startRestore();
    EXPECT_EQ(treeBelow(targetFolder()), expectedTree());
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
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress || state.shell.driveInUse);
    EXPECT_TRUE(page.restoreAction().runState().actionPrepared);

    // Back to the first step: the piece rows go.
    const int withPieces = page.tree().rowCount();
    page.showRestoreStep(core::kEditStep);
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
        startAfresh();
        user.stopAt = c.stopAtPrompt;
        if (c.stopPath)
            stopWhileRestoring(c.stopPath, c.nth);
        readIndex();
        page.startRestore();
        EXPECT_EQ(eventLog.texts().back(), "Action stop by user.");
        EXPECT_NE(treeBelow(targetFolder()), expectedTree());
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
        page.startRestore();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        ASSERT_FALSE(outputNotes().isEmpty());
        EXPECT_EQ(outputNotes().front(), c.resumedAt);
        EXPECT_EQ(treeBelow(targetFolder()), expectedTree())
            << "nothing left out, nothing left over";
        page.showRestoreStep(core::kEditStep);
    }
}

// Mode 2 replaces a target of the backup's date and keeps a newer one; mode 1 asks, and
// "&Replace All" holds until the discs of one pass are done.
TEST_F(EmulatedRestore, ReplaceModes) {
    readIndex();
    page.startRestore();
    ASSERT_EQ(treeBelow(targetFolder()), expectedTree());
    {
        std::ofstream(target("z.txt")) << "newer";
        std::ofstream(target("a.txt")) << "changed, same date";
        const auto old = std::filesystem::last_write_time(target("big.bin"));
        std::filesystem::last_write_time(target("a.txt"), old);
    }
    restore::RestoreOptions options = page.options();
    options.restoreMode = restore::ReplaceMode::ReplaceIfOlder;
    page.setOptions(options);
    grids.output(core::ActionPage::Restore).clear();
    page.startRestore();
    std::map<std::string, std::string> expected = expectedTree();
    expected["z.txt"] = fingerprint("newer");
    EXPECT_EQ(treeBelow(targetFolder()), expected);
    EXPECT_EQ(outputNotes().back(), "Backup #4 Success. 1 file restored. 1 file skipped.");

    options.restoreMode = restore::ReplaceMode::Ask;
    page.setOptions(options);
    using A = restore::ReplaceAnswer;
    replacePrompt.answers = {A::Skip, A::ReplaceAll, A::Replace, A::Replace, A::Replace};
    std::ofstream(target("a.txt")) << "mine";
    grids.output(core::ActionPage::Restore).clear();
    page.startRestore();
    QStringList asked;
    const auto leaf = [](QString path) {
        return QFileInfo(path.replace(u'\\', u'/')).fileName();
    };
    for (const restore::ReplaceQuestion& question : replacePrompt.questions)
        asked << question.pathBelowTarget + u' ' + leaf(core::textOf(question.backup.iconFile));
    // a.txt kept; big.bin replaced with every later file of disc 1 (c.txt not asked about);
    // the discs after the next prompt ask again. A split file shows the target's icon twice;
    // a file in a folder is named with its folder.
    EXPECT_EQ(asked, (QStringList{"a.txt a.txt", "big.bin big.bin", "Docs/one.txt one.txt",
                                  "Docs/two.txt two.txt", "z.txt z.txt"}));
    expected = expectedTree();
    expected["a.txt"] = fingerprint("mine");
    EXPECT_EQ(treeBelow(targetFolder()), expected);
}

// A disc whose files all stand in the target already moves the caption and the bar as a
// fresh one does, once "&Replace All" is answered: each file's "Restoring - " and every step
// of the bar; only the prompt's own cleared caption comes in between.
TEST_F(EmulatedRestore, TheProgressMovesThroughAReplacingDiscAsThroughAFreshOne) {
    // The caption and the bar at each pass of the event pump, whenever either changed; the
    // steps with no caption (before each drive, at a prompt) left out.
    const auto progressOfARestore = [this] {
        QStringList seen;
        pump.onPass = [&](int) {
            const QString caption = view.progress[core::ActionPage::Restore];
            const QString now =
                caption + u' ' + QString::number(view.bar[core::ActionPage::Restore]);
            if (!caption.isEmpty() && (seen.isEmpty() || seen.back() != now))
                seen << now;
        };
        page.startRestore();
        pump.onPass = nullptr;
        return seen;
    };
    readIndex();
    const QStringList fresh = progressOfARestore();
    ASSERT_EQ(treeBelow(targetFolder()), expectedTree());
    ASSERT_GE(fresh.filter(QStringLiteral("Restoring - ")).size(), 6)
        << fresh.join(u'\n').toStdString();

    setMode(restore::ReplaceMode::Ask);
    // "&Replace All" holds until the discs in the drives are done: asked again after each
    // load-disc prompt.
    replacePrompt.answers.assign(BackupSetOnDiscs::kDiscs, restore::ReplaceAnswer::ReplaceAll);
    for (const auto& [path, bytes] : set.files)
        std::ofstream(target(path)) << "an older " << path;
    grids.output(core::ActionPage::Restore).clear();
    const QStringList replacing = progressOfARestore();
    EXPECT_EQ(treeBelow(targetFolder()), expectedTree());
    EXPECT_FALSE(replacePrompt.questions.empty());
    EXPECT_EQ(replacing, fresh);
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
    page.startRestore();
    std::ifstream in(target("big.bin"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "original");
    EXPECT_EQ(errorNotes(),
              QStringList{"No space left on device|" + QString::fromStdString(target("big.bin"))});
    EXPECT_EQ(outputNotes(), QStringList{"Backup #1 Failed: Insufficient HDD space."});
    const QStringList events = eventLog.texts();
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events[events.size() - 2], "*Failed: Insufficient HDD space.");
    EXPECT_EQ(events.back(), "*Action stop: Insufficient HDD space.");
    EXPECT_EQ(page.restoreAction().lastActionRun()->stepEnd(), core::StepEnd::ProgramFailed);
    EXPECT_FALSE(eventLog.texts().contains("Restore action finished."));
    for (const auto& [path, bytes] : treeBelow(targetFolder()))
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
    page.startRestore();
    EXPECT_EQ(errorNotes(),
              QStringList{"File restore failed.|" + QString::fromStdString(target("big.bin"))});
    EXPECT_FALSE(std::filesystem::exists(target("big.bin")));
    EXPECT_EQ(outputNotes()[2], "Backup #3 1 file restored. 1 file error.");
}

// Only a file on disc 4 is ticked: its folder, whose row lies on disc 3, is made for it.
TEST_F(EmulatedRestore, AFileTickedOnlyOnALaterDisc) {
    readIndex();
    page.showRestoreStep(core::kEditStep);
    page.invertSelection();
    int two = 0;
    for (int r = 1; r <= page.tree().rowCount(); ++r)
        if (page.tree().row(r).pathOnDisc() == "Docs\\two.txt")
            two = r;
    ASSERT_GT(two, 0);
    page.checkBoxClicked(two, restore::RestoreCheckState::Checked);
    page.showRestoreStep(core::kReadyStep);
    page.startRestore();
    EXPECT_EQ(treeBelow(targetFolder()),
              (std::map<std::string, std::string>{
                  {"Docs/", ""}, {"Docs/two.txt", fingerprint(set.files.at("Docs/two.txt"))}}));
    EXPECT_EQ(outputNotes(), QStringList{"Backup #4 Success. 1 file restored."});
    ASSERT_EQ(user.requests.size(), 1u) << "disc 1 in the drive is not the one needed";
    EXPECT_EQ(user.requests[0].restoreDiscs, std::vector<int>{4});
}

// Two drives, and at the first prompt the user puts disc 1 into both: each needed disc is
// restored once and none is passed over.
TEST_F(EmulatedRestore, TheSameLabelInTwoDrives) {
    state.recorders.inUse = {u'E', u'F'};
    state.context.editDevices().deviceMode = 1;
    state.context.editDevices().severalEject = 1;
    state.context.editDevices().severalErrorMax = 3;
    readIndex();
    user.load('F', set.images.at(1));
    user.okOnlyAt = 1;
    page.startRestore();
    EXPECT_EQ(treeBelow(targetFolder()), expectedTree());
    QStringList labels;
    for (const QString& note : outputNotes())
        labels << note.left(9);
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Backup #1", "Backup #2", "Backup #3", "Backup #4"}));
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
}

// Disc 4 lacks z.txt: the user goes on at the question, the rest of the disc comes back and
// the missing file is an error row that names where it was looked for.
TEST_F(EmulatedRestore, AWholeFileMissingOnItsDisc) {
    const BackupSetOnDiscs damaged(temp, "damaged", {.leftOff = {"z.txt"}});
    std::map<int, std::string> discs = set.images;
    discs[4] = damaged.images.at(4);
    user.images = &discs;
    prompt.answerNext(core::MessageAnswer::Yes);
    readIndex();
    page.startRestore();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, "Backup disc #4");
    EXPECT_EQ(prompt.requests()[0].text,
              "1 of 2 files not found in this disc,  do you want to continue the restore action?");
    EXPECT_EQ(errorNotes(), QStringList{"Backup file not found.|E:\\z.txt"});
    const core::RestoreErrorGrid& errors = grids.restoreErrors();
    EXPECT_EQ(errors.text(1, 0), "E:");
    EXPECT_EQ(errors.text(1, 2), "Backup #4");
    EXPECT_EQ(outputNotes().back(), "Backup #4 1 file restored. 1 file error.");
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    std::map<std::string, std::string> expected = expectedTree();
    expected.erase("z.txt");
    EXPECT_EQ(treeBelow(targetFolder()), expected);
}

// Disc 2 has lost its piece: it fails each time it is loaded. With several drives the restore
// ends at the failed-disc maximum; a single drive has none, and the user stops.
TEST_F(EmulatedRestore, TheFailedDiscMaximum) {
    const BackupSetOnDiscs damaged(temp, "damaged", {.leftOff = {"big.bin.003"}});
    std::map<int, std::string> discs = set.images;
    discs[2] = damaged.images.at(2);
    user.images = &discs;
    struct Case {
        const char* name;
        int deviceMode;
        core::RecorderSet recorders;
        int stopAt;          // the prompt the user stops at; 0: none
        int failures;        // output rows of disc 2
        std::size_t prompts; // load-disc prompts shown
        QString lastEvent;
    };
    const Case cases[] = {
        {"several drives", 1, {u'E', u'F'}, 0, 2, 2, "*Action stop: Disc burning error counted 2."},
        {"single drive", 0, {u'E'}, 4, 3, 4, "Action stop by user."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        user.stopAt = c.stopAt;
        state.recorders.inUse = c.recorders;
        state.context.editDevices().deviceMode = c.deviceMode;
        state.context.editDevices().severalEject = 1;
        state.context.editDevices().severalErrorMax = 2;
        readIndex();
        const qsizetype eventsBefore = eventLog.texts().size();
        page.startRestore();
        const QStringList events = eventLog.texts().mid(eventsBefore);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.back(), c.lastEvent);
        EXPECT_EQ(user.requests.size(), c.prompts);
        QStringList expected{"Backup #1 Success. 2 files restored."};
        for (int i = 0; i < c.failures; ++i)
            expected << "Backup #2 Error: Nothing to be restored in the disc.";
        EXPECT_EQ(outputNotes(), expected);
        EXPECT_EQ(events.count("*Error: Nothing to be restored in the disc."), c.failures);
        EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress || state.shell.driveInUse);
        page.showRestoreStep(core::kEditStep);
    }
}

// Discs 1 and 2 stand in the two drives when the restore starts: one look through the drives
// restores both, whichever drive holds which (disc 2 before disc 1: disc 1 in the first pass,
// disc 2 in the next), and the user is asked only for discs 3 and 4.
TEST_F(EmulatedRestore, TwoNeededDiscsInTwoDrivesAtOnce) {
    state.recorders.inUse = {u'E', u'F'};
    state.context.editDevices().deviceMode = 1;
    state.context.editDevices().severalEject = 1;
    state.context.editDevices().severalErrorMax = 3;
    struct Case {
        const char* name;
        int discInE, discInF;
        QStringList order; // the drives' "Select drive" events, in order
    };
    const Case cases[] = {
        {"disc 1 in the first drive", 1, 2, {"E:1", "F:2", "E:3", "F:4"}},
        {"disc 2 in the first drive", 2, 1, {"F:1", "E:2", "E:3", "F:4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        readIndex();
        user.load('E', set.images.at(c.discInE));
        user.load('F', set.images.at(c.discInF));
        user.okOnlyAt = 1;
        const qsizetype eventsBefore = eventLog.texts().size();
        page.startRestore();
        EXPECT_EQ(treeBelow(targetFolder()), expectedTree());
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        ASSERT_EQ(user.requests.size(), 2u);
        EXPECT_EQ(user.requests[1].restoreDone, 2) << "discs 1 and 2 in the first look";
        QStringList order;
        const QRegularExpression select(
            QStringLiteral("^Select drive \\((.):\\) to restore from backup disc #(\\d+)$"));
        for (const QString& event : eventLog.texts().mid(eventsBefore)) {
            const QRegularExpressionMatch match = select.match(event);
            if (match.hasMatch())
                order << match.captured(1) + u':' + match.captured(2);
        }
        EXPECT_EQ(order, c.order);
        page.showRestoreStep(core::kEditStep);
    }
}

} // namespace
