// The road's faults: backups on two emulated recorders (several-drives mode) that meet a write
// error, a disc taken out while it is written, an unreadable source and a stop at each prompt,
// and restores that meet a stop or a full disk. Each run uses the smallest plan that shows its
// fault; whatever the backup wrote is restored by the restore page into a fresh target and
// compared byte for byte with its sources.

#include "tests/drives/BackupRig.h"
#include "tests/restore/EmulatedRestorePage.h"
#include "tests/restore/TreeFingerprint.h"
#include "tests/support/SourceFaultSeam.h"

#include "core/discs/DiscfsAccess.h"
#include "core/records/RecentBackupRecord.h"
#include "job/testing/ScriptedSplitPrompt.h"
#include "restore/RestoreAction.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace roadtest {
namespace {

using emu::MediumKind;

// A file a little larger than a CD's usable space: the planner splits it over two discs,
// and disc 2 gets some 40 MB, enough for the tests to act while it is written.
constexpr std::int64_t kBigSize = 745'000'000;

using restoretest::DiscRestore;

class RoadFaults : public drivestest::BackupRig {
protected:
    RoadFaults() {
        configure(1, {u'E', u'F'});
        // Several drives: the maximum is the one setting the tests change.
        state.context.editDevices().severalEject = 1;
        state.context.editDevices().severalErrorMax = 1;
    }

    // A sparse file of the tree, marked at the given offsets so that a piece put back at the
    // wrong place differs.
    void sparse(const std::string& name, std::int64_t bytes,
                std::initializer_list<std::int64_t> marks) {
        const std::string file = write(name, "");
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(bytes));
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        for (const std::int64_t at : marks) {
            out.seekp(at);
            out << "mark@" << at;
        }
    }

    // Two small files and one split over two CDs, marked near the cut and at both ends.
    void twoCdJob() {
        write("a.txt", "alpha");
        write("sub/b.txt", std::string(5000, 'b'));
        sparse("big.bin", kBigSize, {0, 700'000'000, 703'000'000, kBigSize - 16});
        jobOf();
    }

    // A few small files: a plan of one CD.
    void oneCdJob(const std::function<void(job::JobOptions&)>& change = {}) {
        write("a.txt", "alpha");
        write("sub/b.txt", std::string(5000, 'b'));
        write("sub/c.txt", std::string(3000, 'c'));
        jobOf(change);
    }

    // The disc in `letter` taken out and kept as backup disc `number`.
    void keep(char letter, int number) {
        discs[number] = keepDisc(letter, "disc" + std::to_string(number)).string() + ".img";
    }

    std::string indexName() const { return module.plan.rows.at(0).name; }

    // The notes of the output rows: "drive label note".
    QStringList notes() const {
        QStringList rows;
        for (const QString& row : backupRows())
            rows << row.section(u'|', 0, 0) + u' ' + row.section(u'|', 5, 5) + u' ' +
                        row.section(u'|', 7);
        return rows;
    }

    // What a restore of everything gives back: the job's folder with every file and folder
    // of the source tree.
    std::map<std::string, std::string> expectedTree() const {
        std::map<std::string, std::string> tree{{"Data/", ""}};
        for (const auto& [path, fingerprint] : restoretest::treeBelow(source.string()))
            tree["Data/" + path] = fingerprint;
        return tree;
    }

    // Restores the kept discs into a fresh target and compares it with the sources.
    void restoreEverything(const std::set<std::string>& leftOut = {}) {
        DiscRestore restore(*this, discs);
        restore.readIndex(indexName());
        restore.page.startRestore();
        EXPECT_EQ(restore.eventLog.texts().back(), "Restore action finished.")
            << restore.eventLog.texts().join(u'\n').toStdString();
        std::map<std::string, std::string> restored = restoretest::treeBelow(restore.target());
        std::map<std::string, std::string> expected = expectedTree();
        for (const std::string& path : leftOut) {
            EXPECT_EQ(restored.erase(path), 1u) << path;
            expected.erase(path);
        }
        EXPECT_EQ(restored, expected);
    }

    // The user puts blank CD-Rs into `letters` and presses OK.
    drives::ScriptedLoadDiscDialog::Step blanks(std::initializer_list<char> letters) {
        std::vector<std::pair<char, emu::MediumSource>> put;
        for (char letter : letters)
            put.emplace_back(letter, blank(MediumKind::CdR));
        return load(put);
    }

    std::map<int, std::string> discs;
};

// --- write errors and a disc taken out while it is written, on disc 2 ---

enum class DiscFault { WriteError, Removed };

struct FaultCase {
    const char* name;
    DiscFault fault;
    int errorMax; // 2: the disc is written again on a fresh one; 1 (the default): the end
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class RoadFaultOnDisc2 : public RoadFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RoadFaultOnDisc2, FailsThatDiscAndCountsItAgainstTheMaximum) {
    const FaultCase& c = GetParam();
    state.context.editDevices().severalErrorMax = c.errorMax;
    twoCdJob();
    if (c.fault == DiscFault::WriteError) {
        emu::FaultRule rule;
        rule.opcode = 0x2A; // WRITE(10), once, well into the disc
        rule.skip = 20;
        drive('F')->addFault(rule);
    } else {
        // The hand takes the disc out of F once the drive has written a few sectors.
        pump.onPass = [this, removed = false](int) mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (removed || !events().contains(QStringLiteral("Burning backup disc #2...")))
                return;
            const auto disc = drive('F')->snapshot().medium;
            if (disc && !disc->tracks.empty() && disc->tracks[0].recorded > 100)
                removed = drive('F')->remove();
        };
    }
    dialog.script = {blanks({'E', 'F'}), [this](drives::LoadDiscController& prompt) {
                         keep('E', 1);
                         drive('F')->remove();
                         blanks({'E'})(prompt);
                     }};
    pressBackup();

    const QStringList rows = notes();
    ASSERT_GE(rows.size(), 2) << events().join(u'\n').toStdString();
    EXPECT_EQ(rows[0], "E: Backup #1 Success.");
    const QString failed = rows[1].section(u' ', 3);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("F: Backup #2 Error: ")))
        << rows[1].toStdString();
    // The engine's cause: the drive's write error (sense 3/0C/00), or no disc (sense 2/3A).
    EXPECT_EQ(failed, c.fault == DiscFault::WriteError
                          ? QStringLiteral("Error: Hardware error 3072.")
                          : QStringLiteral("Error: Disc writing failed."));
    EXPECT_TRUE(events().contains(u'*' + failed));
    EXPECT_EQ(report(2), QStringList{}) << "the failed disc has no verified rows";
    EXPECT_EQ(backup.lastActionRun()->failedDiscs(), 1);
    EXPECT_EQ(discRecords.dataRows(), rows.size());
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy);
    ASSERT_EQ(recentBackups.dataRows(), 1);
    if (c.errorMax == 1) {
        EXPECT_EQ(rows.size(), 2);
        EXPECT_EQ(events().last(), QStringLiteral("*Action stop: Disc burning error counted 1."));
        EXPECT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(backup.lastActionRun()->stepEnd(), core::StepEnd::ProgramFailed);
        EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
        return;
    }
    // The same disc number on a fresh disc.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], "E: Backup #2 Success.");
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].fromDisc, 2);
    EXPECT_EQ(events().filter(QStringLiteral("*Action stop")), QStringList{});
    EXPECT_EQ(events().last(), QStringLiteral("Backup action finished."));
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Full backup."));
    keep('E', 2);
    restoreEverything();
}

INSTANTIATE_TEST_SUITE_P(
    Road, RoadFaultOnDisc2,
    ::testing::Values(FaultCase{"WriteErrorWrittenAgain", DiscFault::WriteError, 2},
                      FaultCase{"WriteErrorEndsTheRun", DiscFault::WriteError, 1},
                      FaultCase{"RemovedWrittenAgain", DiscFault::Removed, 2},
                      FaultCase{"RemovedEndsTheRun", DiscFault::Removed, 1}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Disc 2 fails at every attempt: the second failure ends the run; Backup pressed again on the
// ready step goes on with disc 2 of the same plan, and the whole set restores.
TEST_F(RoadFaults, FailuresUpToTheMaximumEndTheRunAndBackupAgainContinuesWithDisc2) {
    state.context.editDevices().severalErrorMax = 2;
    twoCdJob();
    emu::FaultRule rule;
    rule.opcode = 0x2A; // WRITE(10), every time
    rule.count = 0;
    drive('F')->addFault(rule);
    dialog.script = {blanks({'E', 'F'}), [this](drives::LoadDiscController& prompt) {
                         keep('E', 1);
                         blanks({'F'})(prompt);
                     }};
    pressBackup();
    EXPECT_EQ(notes(),
              QStringList({"E: Backup #1 Success.", "F: Backup #2 Error: Hardware error 3072.",
                           "F: Backup #2 Error: Hardware error 3072."}));
    EXPECT_EQ(events().last(), QStringLiteral("*Action stop: Disc burning error counted 2."));
    ASSERT_EQ(recentBackups.dataRows(), 1);
    EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
    EXPECT_TRUE(backup.planCollected());

    drive('F')->clearFaults();
    dialog.script = {blanks({'E'})};
    const qsizetype before = events().size();
    pressBackup();
    EXPECT_EQ(planner.runs, 1) << "the plan is reused";
    ASSERT_EQ(dialog.shown.size(), 3u);
    EXPECT_EQ(dialog.shown[2].fromDisc, 2);
    EXPECT_FALSE(
        events().mid(before).contains(QStringLiteral("Collecting backup data information...")));
    EXPECT_EQ(notes().last(), "E: Backup #2 Success.");
    EXPECT_EQ(events().last(), QStringLiteral("Backup action finished."));
    ASSERT_EQ(recentBackups.dataRows(), 2);
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Full backup."));
    EXPECT_EQ(recentBackups.row(2).note, core::kNoteUncompleted);
    keep('E', 2);
    restoreEverything();
}

// --- an unreadable source ---

class RoadUnreadableSource : public RoadFaults, public ::testing::WithParamInterface<bool> {};

// The engine cannot open sub/c.txt, which it reads after more than its cache holds (a file
// met while the cache first fills fails the burn's start instead). Skipping such files, the
// disc is written with the file's row failed and counted, not failed itself, and everything
// else restores; without skipping, the disc fails with the engine's cause.
TEST_P(RoadUnreadableSource, FailsItsRowWhenSkippedElseItsDisc) {
    if (!testsupport::kSourceFaultSeam)
        GTEST_SKIP() << testsupport::kWithoutSourceFaultSeam;
    const bool skipping = GetParam();
    // Read once, at the engine's first call: ctest runs each case in a process of its own.
    const std::string locked = (source / "sub/c.txt").string();
    core::ScopedEnvironment faults("DISCWRIGHT_TEST_SOURCE_FAULTS",
                                   QByteArray("open ") + QByteArray::fromStdString(locked));
    sparse("sub/a.bin", 100'000'000, {0, 99'999'000});
    oneCdJob([skipping](job::JobOptions& o) {
        o.backupType = job::BackupType::Differential;
        o.skipError = skipping;
    });
    dialog.script = {blanks({'E'})};
    pressBackup();
    ASSERT_EQ(notes().size(), 1) << events().join(u'\n').toStdString();
    ASSERT_EQ(recentBackups.dataRows(), 1);
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(locked)));
    if (!skipping) {
        const QString note = notes()[0].section(u' ', 3);
        EXPECT_EQ(note, QStringLiteral("Error: Error opening file."));
        EXPECT_TRUE(events().contains(u'*' + note));
        EXPECT_EQ(events().last(), QStringLiteral("*Action stop: Disc burning error counted 1."));
        EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
        return;
    }
    EXPECT_EQ(notes()[0], "E: Backup #1 1 backup file error.");
    EXPECT_TRUE(events().contains(QStringLiteral("1 backup file error.")));
    EXPECT_EQ(events().filter(QStringLiteral("*")), QStringList{});
    EXPECT_TRUE(report(1).contains(QStringLiteral("c.txt|Backup failed")))
        << report(1).join(u' ').toStdString();
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString((source / "a.txt").string())));
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Differential backup."));
    keep('E', 1);
    restoreEverything({"Data/sub/c.txt"});
}

INSTANTIATE_TEST_SUITE_P(Road, RoadUnreadableSource, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Skipped" : "NotSkipped");
                         });

// --- a stop at every prompt ---

// Cancelled at the first load-disc prompt: the run ends before a record is written.
TEST_F(RoadFaults, ACancelAtTheFirstDiscPromptWritesNoRecord) {
    oneCdJob();
    pressBackup();
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(events().mid(events().size() - 2),
              QStringList({"Action stop by user.", "Action stop by user."}));
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_TRUE(backupRows().isEmpty());
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy);
}

// Cancelled at the prompt after disc 1: the record stays uncompleted (Backup again goes on
// with disc 2, as after failures up to the maximum).
TEST_F(RoadFaults, ACancelAtALaterPromptKeepsTheRecordUncompleted) {
    twoCdJob();
    dialog.script = {blanks({'E'})};
    pressBackup();
    EXPECT_EQ(notes(), QStringList{"E: Backup #1 Success."});
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(events().mid(events().size() - 2),
              QStringList({"Action stop by user.", "Action stop by user."}));
    ASSERT_EQ(recentBackups.dataRows(), 1);
    EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
    EXPECT_EQ(discRecords.dataRows(), 1);
}

// Stop in the split question: the collection ends with an empty plan and nothing is asked
// for or recorded.
TEST_F(RoadFaults, AStopInTheSplitQuestionEndsTheCollectionWithAnEmptyPlan) {
    job::ScriptedSplitPrompt split;
    split.answers = {job::SplitAnswer::Stop};
    planner.splitPrompt = &split;
    twoCdJob();
    pressBackup();
    EXPECT_EQ(planner.runs, 1);
    EXPECT_TRUE(module.plan.rows.empty());
    EXPECT_EQ(events(),
              QStringList({"Start backup action.", "Collecting backup data information...",
                           "Action stop by user."}));
    EXPECT_FALSE(backup.planCollected());
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy);
}

// A source deleted after the collection is missing on its disc. The restore asks whether to
// go on: No stops it; Yes restores the rest. A second restore into the same target that asks
// before replacing stops at "Stop Action" with the target as it was.
TEST_F(RoadFaults, TheRestoreStopsAtTheMissingFilesQuestionAndTheReplacePrompt) {
    oneCdJob();
    const std::string gone = (source / "sub/c.txt").string();
    dialog.script = {loadWith([this, gone] {
        std::filesystem::remove(gone);
        drive('E')->insert(blank(MediumKind::CdR));
    })};
    pressBackup();
    EXPECT_EQ(notes(), QStringList{"E: Backup #1 1 backup file error."});
    EXPECT_TRUE(report(1).contains(QStringLiteral("c.txt|Source not found")));
    keep('E', 1);

    DiscRestore restore(*this, discs);
    restore.readIndex(indexName());
    restore.prompt.answerNext(core::MessageAnswer::No);
    restore.page.startRestore();
    ASSERT_EQ(restore.prompt.requests().size(), 1u);
    EXPECT_EQ(restore.prompt.requests()[0].title, QStringLiteral("Backup disc #1"));
    EXPECT_EQ(restore.prompt.requests()[0].text,
              QStringLiteral("1 of 3 files not found in this disc,  do you want to continue the "
                             "restore action?"));
    EXPECT_EQ(restore.eventLog.texts().back(), "Action stop by user.");
    EXPECT_TRUE(restore.outputNotes().isEmpty());
    EXPECT_EQ(restoretest::treeBelow(restore.target()), (std::map<std::string, std::string>{}))
        << "nothing restored";

    // Restore again, Yes: everything that is on the disc.
    restore.prompt.answerNext(core::MessageAnswer::Yes);
    restore.page.startRestore();
    EXPECT_EQ(restore.eventLog.texts().back(), "Restore action finished.");
    EXPECT_EQ(restore.outputNotes().last(), "Backup #1 2 files restored. 1 file error.");
    EXPECT_EQ(restoretest::treeBelow(restore.target()), expectedTree());

    // Once more, asking before replacing: Stop Action at the first existing file.
    restore.setMode(restore::ReplaceMode::Ask);
    restore.replacePrompt.answers = {restore::ReplaceAnswer::Stop};
    restore.grids.output(core::ActionPage::Restore).clear();
    restore.prompt.answerNext(core::MessageAnswer::Yes);
    restore.page.startRestore();
    EXPECT_EQ(restore.replacePrompt.questions.size(), 1u);
    EXPECT_EQ(restore.eventLog.texts().back(), "Action stop by user.");
    EXPECT_EQ(restore.outputNotes(), QStringList{"Backup #1 Action stop by user."});
    EXPECT_EQ(restoretest::treeBelow(restore.target()), expectedTree());
}

// --- a full disk at the restore ---

// A small file system mounted over the target when the test may mount one, else the file
// library's writes answer "no space" once a file outgrows the same size.
class SmallTarget {
public:
    static constexpr std::size_t kBytes = 64 * 1024;

    explicit SmallTarget(const std::string& folder) : folder_(folder) {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,mode=0700") == 0;
    }
    ~SmallTarget() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallTarget(const SmallTarget&) = delete;
    SmallTarget& operator=(const SmallTarget&) = delete;

    bool mounted() const { return mounted_; }

    // The writes of the file library when no file system could be mounted.
    restore::WriteCall writes() const {
        if (mounted_)
            return {};
        return [](int fd, const char* data, std::size_t size) -> ssize_t {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) + size > kBytes) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The disk fills while a file that is already in the target is replaced: the disc fails with
// the disk-full note, the action ends, and the target keeps its old file and no partial one.
TEST_F(RoadFaults, AFullDiskEndsTheRestoreAndLeavesNoPartialOrReplacedFile) {
    oneCdJob();
    write("sub/d.bin", std::string(200'000, 'd'));
    dialog.script = {blanks({'E'})};
    pressBackup();
    ASSERT_EQ(notes(), QStringList{"E: Backup #1 Success."});
    keep('E', 1);

    DiscRestore restore(*this, discs);
    const SmallTarget small(restore.target());
    restore.write = small.writes();
    SCOPED_TRACE(small.mounted() ? "a small file system" : "the library's writes fail");
    std::filesystem::create_directories(restore.target() + "/Data/sub");
    std::ofstream(restore.target() + "/Data/sub/d.bin") << "original";
    restore.readIndex(indexName());
    restore.page.startRestore();
    EXPECT_EQ(restore.outputNotes(), QStringList{"Backup #1 Failed: Insufficient HDD space."});
    const QStringList events = restore.eventLog.texts();
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(
        events.mid(events.size() - 2),
        QStringList({"*Failed: Insufficient HDD space.", "*Action stop: Insufficient HDD space."}));
    EXPECT_FALSE(events.contains(QStringLiteral("Restore action finished.")));
    EXPECT_EQ(restore.page.restoreAction().lastActionRun()->stepEnd(),
              core::StepEnd::ProgramFailed);
    const std::map<std::string, std::string> left = restoretest::treeBelow(restore.target());
    EXPECT_EQ(left.at("Data/sub/d.bin"), restoretest::fingerprint("original"));
    const std::map<std::string, std::string> sources = expectedTree();
    for (const auto& [path, fingerprint] : left) {
        const auto backedUp = sources.find(path);
        EXPECT_TRUE(path == "Data/sub/d.bin" ||
                    (backedUp != sources.end() && backedUp->second == fingerprint))
            << path << " is left over or not whole";
    }
}

} // namespace
} // namespace roadtest
