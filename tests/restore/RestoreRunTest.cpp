// The restore run over fake discs and a fake engine: the replace decision, the needed discs
// with the piece rows, the first prompt, the target and piece paths, the notes of a disc, the
// checks of the Restore button and the progress bar.

#include "PageFixture.h"
#include "StandInVolume.h"

#include "core/program/ActionRun.h"
#include "core/testing/FakeDiscAccess.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/EngineCodes.h"
#include "restore/ReplaceDecision.h"
#include "restore/RestoreAction.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreProgress.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace restoretest;
using restore::ReplaceAnswer;
using restore::ReplaceMode;

// Each case gives the mode, the target's flags and date, the two skip options and the scripted
// answer, then the outcome: restored or not, whether the question ran, whether stop was set, and
// the mode left behind. For example, take Ask with a system target, skipOpen ticked but skipSystem
// not: the system rule does not apply, so the question runs and returns Skip, and nothing is
// restored.
TEST(RestoreRules, ReplaceDecision) {
    struct Case {
        ReplaceMode mode;
        bool exists, inUse, system, skipOpen, skipSystem;
        std::uint64_t targetDate;
        ReplaceAnswer answer;
        bool restore, asked, stop;
        ReplaceMode modeAfter;
    };
    // The backup's own date, passed to decideRestore. kNewer is larger, so a target carrying it
    // counts as newer, while a target date of 0 is older.
    constexpr std::uint64_t kBackup = 20070315140509;
    constexpr std::uint64_t kNewer = 20080101000000;
    // Skip is the answer in every row that is not about the answers; where asked is false it is
    // never returned.
    constexpr auto no = ReplaceAnswer::Skip;
    using M = ReplaceMode;
    const Case cases[] = {
        // No target: restored in every mode, nothing asked.
        {M::SkipExisting, false, true, true, true, true, kNewer, no, true, false, false,
         M::SkipExisting},
        {M::Ask, false, false, false, true, true, 0, no, true, false, false, M::Ask},
        // Mode 0 tests no skip rule.
        {M::ReplaceAll, true, true, true, true, true, kNewer, no, true, false, false,
         M::ReplaceAll},
        {M::SkipExisting, true, false, false, false, false, 0, no, false, false, false,
         M::SkipExisting},
        // Modes 1 and 2: in use, then system, each only with its option ticked.
        {M::ReplaceIfOlder, true, true, false, true, true, 0, no, false, false, false,
         M::ReplaceIfOlder},
        {M::ReplaceIfOlder, true, true, false, false, true, 0, no, true, false, false,
         M::ReplaceIfOlder},
        {M::Ask, true, false, true, true, true, 0, no, false, false, false, M::Ask},
        {M::Ask, true, false, true, true, false, 0, no, false, true, false, M::Ask},
        // Mode 2: an equal date is replaced, a newer target kept.
        {M::ReplaceIfOlder, true, false, false, true, true, kBackup, no, true, false, false,
         M::ReplaceIfOlder},
        {M::ReplaceIfOlder, true, false, false, true, true, kNewer, no, false, false, false,
         M::ReplaceIfOlder},
        // Mode 1: the four answers.
        {M::Ask, true, false, false, true, true, kNewer, ReplaceAnswer::Replace, true, true, false,
         M::Ask},
        {M::Ask, true, false, false, true, true, kNewer, ReplaceAnswer::Stop, false, true, true,
         M::Ask},
        {M::Ask, true, false, false, true, true, kNewer, ReplaceAnswer::ReplaceAll, true, true,
         false, M::ReplaceAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.mode) << " exists " << c.exists << " inUse " << c.inUse
                     << " system " << c.system << " date " << c.targetDate);
        // A local copy, because the expected mode after is read from it. The ReplaceAll answer
        // must leave ReplaceAll here, so decideRestore has to write back into this variable
        // through the rules built from it.
        ReplaceMode mode = c.mode;
        // Built from the case's flags and date; the remaining fields are the same in every case.
        restore::ExistingTarget target{c.exists, c.inUse, c.system, c.targetDate, 5, {}, {}};
        bool asked = false;
        bool stop = false;
        // decideRestore gets the rules, the target, the backup's date, the question and the stop
        // flag, and returns whether the file is restored.
        EXPECT_EQ(restore::decideRestore(
                      {mode, c.skipOpen, c.skipSystem}, target, kBackup,
                      [&] {
                          // Runs only if the question is put; it records that, then gives the
                          // case's answer.
                          asked = true;
                          return c.answer;
                      },
                      stop),
                  c.restore);
        // All four results are checked in every case, so a row that restores correctly but asks
        // when it should not still fails.
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(mode, c.modeAfter);
    }
}

// The decision holds at the rename only for the target it saw: a file that appeared, was
// replaced by another (renamed over it, or removed and written anew with the same size and
// time), was changed (rewritten with its modified time put back), or went, is decided about
// again; the same file untouched is not, also where the volume renumbers it at every look.
TEST(RestoreRules, TheDecisionHoldsOnlyForTheTargetItSaw) {
    namespace fs = std::filesystem;
    // Holds one file named target; each case below starts from nothing or from the same seven
    // bytes.
    const testsupport::TempDir dir;
    const fs::path file = dir / "target";
    // Truncates, so a rewrite leaves only the new bytes; the stream closes at the end of the
    // statement.
    const auto write = [](const fs::path& path, const char* bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Access and modification times are both set to whole seconds. An ASSERT inside the lambda
    // returns only from the lambda, though the failure is still recorded.
    const auto setModified = [](const fs::path& path, std::time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    // Every file standing at the decision, and each one that takes its place, gets this modified
    // time. Because before! and change! are both seven bytes long, size and modified time alone
    // cannot tell the replaced and changed cases from the untouched one.
    constexpr std::time_t kDecided = 1'200'000'000;
    struct Case {
        const char* name;
        bool before; // a file stands there at the decision
        std::function<void()> meanwhile;
        // The expected result of isSameTarget for the decision and a second look taken after
        // meanwhile.
        bool same;
    };
    const Case cases[] = {
        {"nothing, and still nothing", false, [] {}, true},
        {"a file appeared", false, [&] { write(file, "appeared"); }, false},
        {"the same file untouched", true, [] {}, true},
        {"replaced by another renamed over it", true,
         [&] {
             // A different file that matches the old one in bytes and modified time.
             write(dir / "other", "before!");
             setModified(dir / "other", kDecided);
             fs::rename(dir / "other", file);
         },
         false},
        {"removed and written anew alike", true,
         [&] {
             // The new file matches the removed one in bytes and time, yet it is another file.
             fs::remove(file);
             write(file, "before!");
             setModified(file, kDecided);
         },
         false},
        {"changed, its modified time put back", true,
         [&] {
             // Same size, and the modified time is set back, so those two still match the
             // decision.
             write(file, "change!");
             setModified(file, kDecided);
         },
         false},
        {"gone", true, [&] { fs::remove(file); }, false},
    };
    // A file library with no disc access, so only the native volume is looked at.
    core::NoDiscAccess nativeOnly;
    for (const bool renumbering : {false, true}) {
        restore::FileLibrary files(nativeOnly,
                                   renumbering ? StandInVolume{}.calls() : restore::FileCalls{});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (renumbering ? ", renumbering volume" : ""));
            // Clears whatever the previous case left, so each case starts from its own before.
            fs::remove(file);
            if (c.before) {
                write(file, "before!");
                setModified(file, kDecided);
            }
            // lookAtTarget works on a name relative to this open folder; the descriptor closes at
            // the end of each case.
            const base::UniqueFd folder(
                ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ReplaceMode mode = ReplaceMode::Ask;
            // The rules of every case: Ask, with neither skip option.
            const restore::ReplaceRules rules{mode, false, false};
            const restore::ExistingTarget decided =
                restore::lookAtTarget({folder.get(), "target"}, rules, files);
            // The first look must match the case's set-up, or the comparison after would prove
            // nothing; the ASSERT ends the test there.
            ASSERT_EQ(decided.exists, c.before);
            // The status-change time moves in steps of the kernel's clock tick.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Whatever the case does between the decision and the rename.
            c.meanwhile();
            // A second look, as at the rename, compared with the first.
            EXPECT_EQ(restore::isSameTarget(
                          decided, restore::lookAtTarget({folder.get(), "target"}, rules, files)),
                      c.same);
        }
    }
}

// For example, one disc needed with an index file skips the first prompt in modes 0, 1 and 2, but
// not in mode 1 without the index file. Discs 1 and 2 skip in modes 0 and 2 but not in mode 1.
// Discs 2 and 3, or no disc, do not skip in mode 0.
TEST(RestoreRules, FirstPromptSkip) {
    struct Case {
        std::vector<int> discs;
        int deviceMode;
        bool indexFile;
        bool skip;
    };
    const Case cases[] = {
        {{1}, 0, true, true},     {{1}, 1, true, true},      {{1}, 2, true, true},
        {{1}, 1, false, false},   {{1, 2}, 0, true, true},   {{1, 2}, 2, true, true},
        {{1, 2}, 1, true, false}, {{1, 2}, 0, false, false}, {{2, 3}, 0, true, false},
        {{}, 0, true, false},     {{1, 100}, 2, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restore::skipFirstPrompt(c.discs, c.deviceMode, c.indexFile), c.skip)
            << c.discs.size() << " discs, mode " << c.deviceMode << ", index " << c.indexFile;
}

TEST(RestoreRules, TargetAndPiecePaths) {
    using restore::restoreTargetPath;
    EXPECT_EQ(restore::targetFolderOf("/home/u/out"), "/home/u/out/");
    EXPECT_EQ(restore::targetFolderOf("/"), "/");
    EXPECT_EQ(restoreTargetPath("/t/", u"Photos\\2007\\a.jpg", false), "/t/Photos/2007/a.jpg");
    EXPECT_EQ(restoreTargetPath("/t/", u"Photos\\2007\\", false), "/t/Photos/2007");
    EXPECT_EQ(restoreTargetPath("/t/", u"Photos\\big.iso\\", true), "/t/big.iso");
    EXPECT_EQ(restoreTargetPath("/t/", u"Photos\\..\\x", false), "");
    EXPECT_EQ(restore::parentFolderOf("/t/Photos/a.jpg"), "/t/Photos");
    // A split file's path on disc repeats its last name inside its folder, and a bare name gains
    // that folder too. Piece numbers are padded to three digits, and 1234 keeps all four.
    EXPECT_EQ(restore::pieceDiscPath("Photos\\big.iso\\"), "Photos\\big.iso\\big.iso");
    EXPECT_EQ(restore::pieceDiscPath("big.iso"), "big.iso\\big.iso");
    EXPECT_EQ(restore::piecePathOnDisc("big.iso\\big.iso", 7), "big.iso\\big.iso.007");
    EXPECT_EQ(restore::piecePathOnDisc("big.iso\\big.iso", 1234), "big.iso\\big.iso.1234");
    // A place on disc keeps one leading backslash whether or not the path brought one.
    EXPECT_EQ(restore::discFile(u'E', "\\a\\b"), (core::DiscPlace{u'E', "\\a\\b"}));
    EXPECT_EQ(restore::discFile(u'E', "a\\b").text(), "E:\\a\\b");
    EXPECT_EQ(restore::backupDiscLabel(7), "Backup #7");
}

// The restore's progress over a recording window.
struct ProgressRig {
    // Reads the restore page's bar as the recording view last saw it.
    int bar() { return view.bar[core::ActionPage::Restore]; }

    // Members are built in this order: the view needs the log and the shell, and the progress
    // needs the view and the pump, so the order must not change.
    QStringList log;
    core::TestProgramState state;
    core::RecordingMainView view{log, state.shell};
    core::ScriptedEventPump pump;
    restore::RestoreProgress progress{view, pump};
};

// The bar is computed in 64 bits: 2.5 GiB copied of one 3 GiB file is 83 %.
TEST(RestoreRules, ProgressOfALargeFile) {
    ProgressRig rig;
    // 3LL keeps the shift in 64 bits; 3 << 30 in int would overflow, being 3,221,225,472.
    rig.progress.totalBytes = 3LL << 30;
    rig.progress.showRestoreProgress(10'240);
    EXPECT_EQ(rig.bar(), 83);
    rig.progress.showRestoreProgress(4'000);
    EXPECT_EQ(rig.bar(), 83) << "the bar never goes back";
}

// Sizes from the index and the disc can be absurd: the bytes expected stop at the largest value
// and the bar still moves, without an overflow.
TEST(RestoreRules, ProgressOfAbsurdSizes) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    ProgressRig rig;
    restore::RestoreProgress& progress = rig.progress;
    // expectBytes adds to the total. kLargest - 5 plus kLargest would overflow, so the total stops
    // at kLargest instead.
    progress.expectBytes(kLargest - 5);
    progress.expectBytes(kLargest);
    EXPECT_EQ(progress.totalBytes, kLargest);
    // Half of the largest total gives 50.
    progress.bytesFinished = kLargest / 2;
    progress.showRestoreProgress(1'000);
    EXPECT_EQ(rig.bar(), 50);
    // Ten bytes short of the largest total, the bar reads 100.
    progress.bytesFinished = kLargest - 10;
    progress.showRestoreProgress(1'000'000);
    EXPECT_EQ(rig.bar(), 100);

    // A fresh rig whose finished count already exceeds its total of 10.
    ProgressRig behind;
    behind.progress.totalBytes = 10;
    behind.progress.bytesFinished = kLargest;
    behind.progress.showRestoreProgress(0);
    EXPECT_EQ(behind.progress.totalBytes, kLargest) << "the total grows past what is finished";
    EXPECT_EQ(behind.bar(), 100);
}

// Builds on PageFixture with drive E in use, device mode 0, a DVD-ROM in the engine's E, and an
// existing target folder set on the page; the program defaults to the main program.
class RestoreRun : public ::testing::Test, protected PageFixture {
protected:
    explicit RestoreRun(core::Program program = core::Program::Main)
        : PageFixture(nullptr, program) {
        // Only E, the letter insertDisc uses unless told otherwise.
        state.recorders.inUse = {u'E'};
        state.context.editDevices().deviceMode = 0;
        state.context.editDevices().singleEject = 1; // a failed disc leaves the drive
        engine.drives['E'].media = drives::media::kDvdRom;
        QDir().mkpath(folder("target"));
        page.setRestoreTarget(folder("target"));
    }

    // Inserts a disc labelled Backup #n with file system CDFS, its files placed under the root
    // with one fixed time.
    void insertDisc(int n, const std::vector<std::pair<QString, QByteArray>>& files,
                    QChar letter = u'E') {
        discs.insertDisc(letter, {QStringLiteral("Backup #%1").arg(n), QStringLiteral("CDFS")});
        for (const auto& [path, content] : files)
            discs.addFile(letter, u'\\' + path, content, 1'173'967'509);
    }

    QString target(const QString& name) const { return folder("target/" + name.toStdString()); }
    // Notes of the restore's output grid, whose data rows count from 1.
    QStringList outputNotes() const {
        QStringList notes;
        const core::OutputGrid& output = grids.output(core::ActionPage::Restore);
        for (int row = 1; row <= output.dataRows(); ++row)
            notes << output.record(row).note;
        return notes;
    }
    // Each error row becomes its cells joined with |, one string per row.
    QStringList errorRows() const {
        QStringList rows;
        const core::RestoreErrorGrid& errors = grids.restoreErrors();
        for (int row = 1; row <= errors.dataRows(); ++row) {
            QStringList cells;
            for (int column = 0; column < core::RestoreErrorRow::kColumns; ++column)
                cells << errors.text(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // One disc with one file, restored; the run stops at the next prompt.
    void restoreOneFileDisc();
};

// neededRestoreDiscs lists each disc once, in order. The folder on disc 2 adds nothing; the split
// pieces on 2, 3, 3 and 4, with a.txt on 1, give 1 to 4; and empty folders alone give none.
TEST_F(RestoreRun, TheNeededDiscsAndThePieceRows) {
    struct Case {
        const char* name;
        IndexLines lines;
        bool onlyFiles;
        std::vector<int> discs;
    };
    const Case cases[] = {
        {"files on discs 1 and 3",
         IndexLines().file("a.txt", 1, 1).folder("F\\", 2).file("b.txt", 1, 3),
         false,
         {1, 3}},
        {"a split file on discs 2 to 4",
         IndexLines().file("a.txt", 1, 1).split("big.iso\\", 40, {2, 3, 3, 4}),
         false,
         {1, 2, 3, 4}},
        {"only empty folders", IndexLines().folder("E1\\", 1).folder("E2\\", 2), false, {}},
        {"disc 100", IndexLines().file("a.txt", 1, 99).file("b.txt", 1, 100), false, {99, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each load replaces the index, so the cases do not add up.
        load(c.lines);
        page.selectAllRestoreItems();
        page.showRestoreStep(core::kReadyStep);
        page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
        EXPECT_EQ(page.restoreAction().runState().restoreDisc, c.discs);
    }
    // The split file's four piece rows, directly below it, ticked.
    const restore::RestoreTree& tree = page.tree();
    // Rows: a.txt, the split file, then its four pieces as rows 3 to 6.
    load(IndexLines().file("a.txt", 1, 1).split("big.iso\\", 40, {2, 3, 3, 4}));
    page.selectAllRestoreItems();
    page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
    ASSERT_EQ(tree.rowCount(), 6);
    QStringList pieces;
    for (int r = 3; r <= 6; ++r) {
        const restore::RestoreTreeRow& row = tree.row(r);
        EXPECT_EQ(row.kind, restore::kKindPiece);
        EXPECT_EQ(row.check, restore::RestoreCheckState::Checked);
        EXPECT_EQ(row.name(), "big.iso");
        pieces << row.discText() + u' ' + row.pathOnDisc();
    }
    // Pieces take numbers 001 to 004 in order, each on the disc given for it.
    EXPECT_EQ(pieces, (QStringList{"2 big.iso\\big.iso.001", "3 big.iso\\big.iso.002",
                                   "3 big.iso\\big.iso.003", "4 big.iso\\big.iso.004"}));
    // Taking the pieces out leaves a.txt and the split file.
    page.restoreAction().removePieceRows();
    EXPECT_EQ(tree.rowCount(), 2);

    // A split file in the partly state does not count with only files restored.
    load(IndexLines().folder("F\\", 2).split("F\\big.iso\\", 40, {2, 3}).file("F\\x", 1, 3));
    // Only row 3 is ticked. With only files restored the result is disc 3 alone, though the folder
    // and the split file sit on disc 2.
    page.checkBoxClicked(3, restore::RestoreCheckState::Checked);
    restore::RestoreOptions options = page.options();
    options.onlyRestoreFile = true;
    page.setOptions(options);
    page.showRestoreStep(core::kReadyStep);
    page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
    EXPECT_EQ(page.restoreAction().runState().restoreDisc, std::vector<int>{3});
}

// The piece rows of every ticked split file go in, and out again, in one pass over the tree:
// an index of many split files takes no time in the square of its size.
TEST_F(RestoreRun, ThePieceRowsOfManySplitFilesGoInAndOutInOnePass) {
    // Each split file has two pieces, so it becomes three rows: with the folder and z.txt that is
    // 1 + 3 × 300 + 1 = 902 rows.
    constexpr int kSplitFiles = 300;
    IndexLines lines;
    lines.folder("F\\");
    for (int i = 0; i < kSplitFiles; ++i)
        lines.split(QStringLiteral("F\\s%1.iso\\").arg(i), 20, {1, 2});
    lines.file("F\\z.txt", 1, 2);
    load(lines);
    page.selectAllRestoreItems();
    const restore::RestoreTree& tree = page.tree();
    int passes = 0;
    // Counts each time the tree signals rows about to move: one pass in, one pass out.
    QObject::connect(&tree, &restore::RestoreTree::rowsAboutToMove, [&passes] { ++passes; });

    page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
    EXPECT_EQ(passes, 1);
    ASSERT_EQ(tree.rowCount(), 1 + 3 * kSplitFiles + 1);
    for (int i = 0; i < kSplitFiles; ++i) {
        // Split file i sits at row 2 + 3i, its first piece just below it and its second piece on
        // disc 2.
        const int split = 2 + 3 * i;
        EXPECT_EQ(tree.row(split).kind, restore::kKindSplitFile);
        EXPECT_EQ(tree.row(split + 1).pathOnDisc(),
                  QStringLiteral("F\\s%1.iso\\s%1.iso.001").arg(i));
        EXPECT_EQ(tree.row(split + 2).disc, 2);
    }
    EXPECT_EQ(tree.row(tree.rowCount()).name(), "z.txt");

    page.restoreAction().removePieceRows();
    EXPECT_EQ(passes, 2);
    // Back to the folder, the 300 split files and z.txt: 302 rows.
    ASSERT_EQ(tree.rowCount(), 2 + kSplitFiles);
    EXPECT_EQ(tree.row(2).name(), "s0.iso");
    EXPECT_EQ(tree.row(tree.rowCount()).name(), "z.txt");
}

// First with nothing selected, then with everything selected but a target folder that does not
// exist; each start refuses with its message.
TEST_F(RestoreRun, RestoreRefusesWithoutSelectionOrTarget) {
    load(IndexLines().file("a.txt", 1, 1));
    page.startRestore();
    page.selectAllRestoreItems();
    page.setRestoreTarget(folder("missing"));
    page.startRestore();
    QStringList texts;
    for (const core::MessageRequest& request : prompt.requests())
        texts << request.title + u':' + request.text;
    EXPECT_EQ(texts, (QStringList{"Error:No file selected to be restored.",
                                  "Error:Please select where you want the files to be restored."}));
    // Both refusals leave the wizard at the edit step.
    EXPECT_EQ(wizardSteps, (std::vector<int>{core::kEditStep, core::kEditStep}));
    EXPECT_EQ(page.target().text(), "");
    EXPECT_EQ(folders.titles.size(), 1) << "the folder dialog opens";
    // Nothing was logged, so no run began.
    EXPECT_TRUE(eventLog.texts().isEmpty());
}

// The notes of one disc: counts, failures, the question about missing files.
TEST_F(RestoreRun, TheNotesOfADisc) {
    struct Case {
        const char* name;
        ReplaceMode mode;
        bool targetsExist;
        int missing;                  // files of the disc not on it
        core::MessageAnswer question; // the answer when some are missing
        int media;
        QString note;
        QString lastEvent;
        int done; // discsDone after the run
    };
    using A = core::MessageAnswer;
    // In each case the disc holds a.txt, b.txt and c.txt of three bytes each, less the missing
    // ones, and the user stops at the second disc prompt. discsDone stays 0 in every row.
    const Case cases[] = {
        {"restored", ReplaceMode::ReplaceAll, false, 0, A::Yes, drives::media::kDvdRom,
         "Success. 3 files restored.", "Restore action finished.", 0},
        {"two restored, one missing", ReplaceMode::ReplaceAll, false, 1, A::Yes,
         drives::media::kDvdRom, "2 files restored. 1 file error.", "Restore action finished.", 0},
        {"skipped only", ReplaceMode::SkipExisting, true, 0, A::Yes, drives::media::kDvdRom,
         "Success. 3 files skipped.", "Restore action finished.", 0},
        {"all missing", ReplaceMode::ReplaceAll, false, 3, A::Yes, drives::media::kDvdRom,
         "Error: Nothing to be restored in the disc.", "Action stop by user.", 0},
        {"unknown disc type", ReplaceMode::ReplaceAll, false, 0, A::Yes, 0,
         "Error: Unknown disc type.", "Action stop by user.", 0},
        {"the user does not go on", ReplaceMode::ReplaceAll, false, 1, A::No,
         drives::media::kDvdRom, "", "Action stop by user.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(IndexLines().file("a.txt", 3, 1).file("b.txt", 3, 1).file("c.txt", 3, 1));
        page.selectAllRestoreItems();
        restore::RestoreOptions options = page.options();
        options.restoreMode = c.mode;
        page.setOptions(options);
        std::vector<std::pair<QString, QByteArray>> files{
            {"a.txt", "aaa"}, {"b.txt", "bbb"}, {"c.txt", "ccc"}};
        // Drops from the end: one missing leaves a.txt and b.txt.
        files.resize(3 - static_cast<std::size_t>(c.missing));
        insertDisc(1, files);
        engine.drives['E'].media = c.media;
        // Media 0 marks the disc unknown.
        engine.drives['E'].unknownDisc = c.media == 0;
        engine.drives['E'].trayOpen = false;
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            QFile::remove(target(name));
            if (c.targetsExist) {
                // Opening for writing creates an empty file, closed at the end of this block, so
                // SkipExisting has something to skip.
                QFile old(target(name));
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            }
        }
        if (c.missing > 0 && c.missing < 3) // asked only then
            prompt.answerNext(c.question);
        // The first prompt asks for the disc in the drive; the user stops at the next one.
        int prompts = 0;
        discPrompt.cancel = false;
        // The first prompt passes and the second cancels, so the run stops after disc 1.
        discPrompt.onPrompt = [&] {
            discPrompt.cancel = ++prompts > 1;
        };
        // Cleared so the notes checked are this case's alone.
        grids.output(core::ActionPage::Restore).clear();
        page.showRestoreStep(core::kReadyStep);
        page.startRestore();
        const QStringList notes = outputNotes();
        EXPECT_EQ(notes, c.note.isEmpty() ? QStringList() : QStringList{c.note});
        EXPECT_EQ(eventLog.texts().back(), c.lastEvent)
            << eventLog.texts().join(u'|').toStdString();
        EXPECT_EQ(page.restoreAction().runState().discsDone, c.done);
        // However the run ended, the busy flags and the drive are released.
        EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress || state.shell.driveInUse);
        if (std::string(c.name) == "restored") {
            QFile restored(target("b.txt"));
            ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
            EXPECT_EQ(restored.readAll(), "bbb");
        }
        // An error note is also written to the event log, marked with a leading *.
        if (c.note.startsWith(u'E')) {
            EXPECT_TRUE(eventLog.texts().contains(u'*' + c.note));
        }
        // The disc comes out so the next case inserts its own.
        discs.ejectDisc(u'E');
    }
}

// The restore kit keeps no disc records; the main program records every restored disc.
class KitRestoreRun : public RestoreRun {
protected:
    // The same fixture, with the restore kit as the program.
    KitRestoreRun() : RestoreRun(core::Program::RestoreKit) {}
};

// Three bytes of a.txt on disc 1; the second prompt cancels, so only that disc is restored.
void RestoreRun::restoreOneFileDisc() {
    load(IndexLines().file("a.txt", 3, 1));
    page.selectAllRestoreItems();
    insertDisc(1, {{"a.txt", "aaa"}});
    engine.drives['E'].trayOpen = false;
    int prompts = 0;
    discPrompt.onPrompt = [&] {
        discPrompt.cancel = ++prompts > 1;
    };
    page.showRestoreStep(core::kReadyStep);
    page.startRestore();
    EXPECT_EQ(outputNotes(), QStringList{QStringLiteral("Success. 1 file restored.")});
}

TEST_F(RestoreRun, TheMainProgramRecordsARestoredDisc) {
    restoreOneFileDisc();
    // One disc restored, one record.
    EXPECT_EQ(discRecords.dataRows(), 1);
}

TEST_F(KitRestoreRun, TheRestoreKitRecordsNoDisc) {
    restoreOneFileDisc();
    EXPECT_EQ(discRecords.dataRows(), 0);
    // Nor does the kit play a sound.
    EXPECT_EQ(sound.plays, 0);
}

// The kit's autoloader mode configures no drive: the restore opens the device settings and,
// with still no drive, ends with the drive message before anything is collected.
TEST_F(KitRestoreRun, TheAutoloaderModeLeavesTheRestoreNoDrive) {
    load(IndexLines().file("a.txt", 3, 1));
    page.selectAllRestoreItems();
    // Mode 2 with an autoloader drive: the main program would configure E:, but the kit configures
    // none.
    state.context.editDevices().deviceMode = 2;
    state.context.editDevices().autoloaderDrive = QStringLiteral("E: Emulated DVD");
    ASSERT_EQ(drives::configuredRecordersOf(state.context.devices(), core::Program::Main).drives(),
              QStringLiteral("E:"));
    state.recorders.inUse =
        drives::configuredRecordersOf(state.context.devices(), state.context.program());
    EXPECT_TRUE(state.recorders.inUse.isEmpty());
    // The drives do not fit, so the restore opens the device settings. The dialog re-reads the
    // configured drives, which are still none.
    drives.drivesFit = false;
    int dialogs = 0;
    onDeviceDialog = [&] {
        ++dialogs;
        state.recorders.inUse =
            drives::configuredRecordersOf(state.context.devices(), state.context.program());
    };
    page.showRestoreStep(core::kReadyStep);
    page.startRestore();
    EXPECT_EQ(dialogs, 1);
    ASSERT_FALSE(prompt.requests().empty());
    EXPECT_EQ(prompt.requests().back().text,
              QStringLiteral("Drive not ready, unable to run the action."));
    // Nothing is logged and the action is not left busy.
    EXPECT_EQ(eventLog.texts(), QStringList());
    EXPECT_FALSE(state.gate.actionBusy);
}

// A label that differs only in letter case is the disc asked for; the engine set-up of a
// restore and the drive's lock and unlock.
TEST_F(RestoreRun, ALabelInOtherLettersAndTheEngineCalls) {
    load(IndexLines().file("a.txt", 3, 1));
    page.selectAllRestoreItems();
    // The label is in capitals, yet the page asks for Backup #1.
    discs.insertDisc(u'E', {QStringLiteral("BACKUP #1"), QStringLiteral("CDFS")});
    discs.addFile(u'E', QStringLiteral("\\a.txt"), "aaa");
    // Eject is off, so EjectMedium must not be called.
    state.context.editDevices().singleEject = 0;
    page.showRestoreStep(core::kReadyStep);
    page.startRestore();
    EXPECT_EQ(outputNotes(), QStringList{"Success. 1 file restored."});
    const auto called = [&](const std::string& call) {
        return std::find(engine.calls.begin(), engine.calls.end(), call) != engine.calls.end();
    };
    for (const char* call :
         {"SetJolietFS -1", "SetUDFBridge 0", "SetPerformOPC -1", "LockMedium", "UnlockMedium"})
        EXPECT_TRUE(called(call)) << call;
    EXPECT_FALSE(called("EjectMedium")) << "the eject option is off";
    // The medium is locked during the restore and unlocked by the end.
    EXPECT_FALSE(engine.drives['E'].locked);
}

} // namespace
