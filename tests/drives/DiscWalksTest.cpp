// The two walks over one disc of the plan, over the fake engine and discs set up by the test:
// the layout calls for folders, files and pieces with their byte ranges, the progress, and
// the verification's results, report, counts, reset and archive states.

#include "drives/DiscWalks.h"
#include "core/actionlists/ActionGrids.h"
#include "core/files/ArchiveState.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/TestProgramState.h"
#include "core/verify/VerifyReports.h"
#include "drives/WrittenPlan.h"
#include "drives/testing/FakeEngine.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/BackupPlanner.h"
#include "job/plan/DiscPath.h"
#include "job/plan/DiscPlan.h"
#include "job/plan/DiskLister.h"
#include "tests/job/FakeHost.h"
#include "tests/support/SqliteFileFaults.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using core::ActionPage;
using job::PlanRow;
using job::PlanRowType;
using job::RowFlag;

// Used by the layout test to place piece byte ranges past one and two GiB, so that a range's start
// and size there need more than 32 bits.
constexpr std::int64_t kGiB = 1'073'741'824;

// Each test fills `plan`, sets up the fake disc in drive E where it reads one, and calls
// `layoutDiscRows` or `verifyDiscRows` through `services`. It then checks the engine's recorded
// calls, the view, the event log, the verify report and the archive store in the temporary folder.
class DiscWalks : public ::testing::Test {
protected:
    // Drive E gets a medium and is selected before any walk runs.
    DiscWalks() {
        engine.drives['E'].media = 11;
        engine.selectDeviceByLetter('E');
        // The selection's own calls are dropped, so a test that compares `engine.calls` as a whole
        // sees only the calls made by the walk under test.
        engine.calls.clear();
    }

    // A source file of `bytes` bytes (sparse) in the test's folder; its native path.
    std::string source(const std::string& name, std::int64_t bytes = 0) {
        const auto path = dir / name;
        // The one byte creates the file, since `resize_file` needs an existing path; the resize
        // then sets the real length, so 0 leaves it empty.
        std::ofstream(path).put('\0');
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
        return path.string();
    }

    // A folder row defaults to nested, as most rows below a top-level folder are; top-level,
    // split-source and repeated folders pass their flag and type.
    static PlanRow folder(const std::string& name, int disc, RowFlag flag = RowFlag::Nested,
                          PlanRowType type = PlanRowType::Folder) {
        PlanRow row;
        row.name = name;
        row.type = type;
        row.flag = flag;
        row.disc = disc;
        return row;
    }
    // A file row with the stamp of its source as it is now, as the collection gives it.
    static PlanRow file(const std::string& name, const std::string& source, std::int64_t size,
                        int disc, RowFlag flag = RowFlag::Nested) {
        PlanRow row;
        row.name = name;
        row.sourcePath = source;
        // A source that does not exist, such as `gone.txt`, fails the `stat`; its row keeps the
        // default stamp and is still added to the plan.
        struct stat st {};
        if (::stat(source.c_str(), &st) == 0)
            row.sourceStamp = base::FileStamp::of(st).digest();
        row.size = size;
        row.disc = disc;
        row.flag = flag;
        return row;
    }
    static PlanRow piece(const std::string& name, const std::string& source, int number,
                         std::int64_t start, std::int64_t end, int disc) {
        // The byte range is inclusive at both ends: 2049 to 4096 gives a size of 2048.
        PlanRow row = file(name, source, end - start + 1, disc);
        row.type = PlanRowType::Piece;
        row.splitNo = number;
        row.startPos = start;
        row.endPos = end;
        return row;
    }

    // `rfind(prefix, 0) == 0` tests for the prefix only. It keeps the layout's folder and file
    // calls and drops any other engine call the walk makes.
    std::vector<std::string> layoutCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : engine.calls)
            if (call.rfind("CreateDir", 0) == 0 || call.rfind("InsertFileWithName", 0) == 0)
                calls.push_back(call);
        return calls;
    }

    // The disc in drive E: holds the file `nameOnDisc` ("\Docs\a.txt") with `bytes`.
    void onDisc(const QString& nameOnDisc, std::int64_t bytes) {
        // The disc is given the label "Backup #1" and the file system "CDFS", and its first entry
        // is added; later entries go through `discs.addEntry` directly.
        discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
        discs.addEntry(u'E', nameOnDisc, {false, bytes});
    }

    // The disc is always read from drive E. `fileRows` is the number of file and piece rows that
    // disc carries in the plan, e.g. 6 in the results test, for five files and one piece.
    drives::DiscToVerify disc(int n, int fileRows, bool differential = false) {
        drives::DiscToVerify d;
        d.n = n;
        d.letter = u'E';
        d.label = QStringLiteral("Backup #") + QString::number(n);
        d.fileRows = fileRows;
        d.differential = differential;
        return d;
    }

    // The rows that did not pass.
    int verify(const drives::DiscToVerify& d) {
        // `written` is the fixture's own, so it lasts over every `verify` call of one test. The
        // split-file test relies on this, since a piece passed on an earlier disc still counts
        // when a later disc is verified.
        return drives::verifyDiscRows(services, plan, d, written);
    }

    // The plan the planner makes of the folder `tree` as the only item of a CD job with split
    // and span on: its rows carry the stamps its collection took.
    job::DiscPlan plannedOnCds(const std::filesystem::path& tree) {
        // The planner writes its work files below this folder.
        std::filesystem::create_directories(dir / "work");
        job::PlanJob job;
        job.items = {{tree.string(), true}};
        job.jobName = "Nightly";
        job.splitAndSpan = true;
        job::PlanSettings settings;
        settings.workFolder = (dir / "work").string();
        jobtest::FakeHost host; // splits every large file; every file counts as changed
        job::DiskLister lister;
        job::BackupIndexWriter writer;
        // The planner runs in estimate mode over the host, whose comment says that every large
        // file is split. A caller can therefore count on split sources and several discs, as the
        // piece test asserts.
        return job::BackupPlanner(lister, writer, host.host)
            .run(job, settings, job::ScanMode::Estimate)
            .plan;
    }

    // The name the layout gives a file or piece on the disc.
    static std::string nameOnDisc(const PlanRow& row) {
        // A piece's disc name gets its number appended, padded to three digits: piece 2 of
        // `big.iso` is "big.iso.002", piece 1234 is "big.iso.1234".
        return row.type == PlanRowType::Piece
                   ? job::discpath::withPieceNumber(row.name.str(), row.splitNo)
                   : std::string(row.name);
    }

    // A change of the file's content or times that its stamp shows: the file system's clock
    // moves in ticks of up to 10 ms, so the test first lets one go by.
    static void letTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

    // The verify report: name, result and source of each row, joined by "|".
    QStringList report() const {
        QStringList rows;
        const core::VerifyReportGrid& grid = grids.verifyReport();
        // The loop reads rows 1 to `dataRows()`; each line holds the report's first three columns.
        for (int r = 1; r <= grid.dataRows(); ++r)
            rows << grid.text(r, 0) + u'|' + grid.text(r, 1) + u'|' + grid.text(r, 2);
        return rows;
    }

    // The members are built in declaration order, and each later one is given earlier ones. `dir`
    // must come before `archive`, `state` and `windowLog` before `view`, `grids` before
    // `verifyReports`, and all of them before `services`.
    testsupport::TempDir dir;
    core::ScopedDisplayLocale locale;
    core::FakeDiscAccess discs;
    core::TestProgramState state;
    drives::FakeEngine engine;
    QStringList windowLog;
    core::RecordingMainView view{windowLog, state.shell};
    core::ScriptedEventPump pump;
    core::RecordingEventLog eventLog{&state.shell};
    core::ActionGrids grids;
    core::VerifyReports verifyReports{state.context, state.gate, grids.verifyReport(),
                                      grids.output(core::ActionPage::Backup)};
    // The archive store is a file in the test's folder, so each test starts with a store of its
    // own.
    core::ArchiveState archive{QString::fromStdString((dir / "archive.db").string())};
    drives::DiscWalkServices services{.engine = engine,
                                      .discs = discs,
                                      .view = view,
                                      .eventLog = eventLog,
                                      .pump = pump,
                                      .verifyReports = verifyReports,
                                      .archive = &archive};
    job::DiscPlan plan;
    // `written` is filled by the verification as its discs pass, and is never reset inside a test.
    drives::WrittenPlan written;
};

TEST_F(DiscWalks, FoldersFilesAndPiecesBecomeTheLayoutOfTheirDisc) {
    const std::string a = source("a.txt");
    const std::string big = source("big.iso");
    // Only rows of disc 2 may reach the layout. `first.txt` (disc 1) and `Later\` (disc 3) must
    // make no call.
    plan.rows = {
        file("first.txt", source("first.txt"), 1, 1, RowFlag::TopLevel),
        folder("Docs\\", 2, RowFlag::TopLevel),
        folder("Docs\\Old\\", 2),
        file("Docs\\Old\\a.txt", a, 1, 2),
        file("b.txt", source("b.txt"), 1, 2, RowFlag::TopLevel),
        file("loose.txt", a, 1, 2), // nested, yet directly below the root
        file("Docs\\gone.txt", (dir / "gone.txt").string(), 1, 2),
        folder("big.iso\\", 2, RowFlag::TopLevel, PlanRowType::SplitSource),
        piece("big.iso\\big.iso", big, 2, kGiB + 1, 2 * kGiB, 2),
        piece("big.iso\\big.iso", big, 3, 2 * kGiB + 1, 3 * kGiB + 10 * 1'048'576, 2),
        piece("big.iso\\big.iso", big, 1234, 2049, 4096, 2),
        folder("Later\\", 3, RowFlag::TopLevel, PlanRowType::RepeatedFolder),
    };
    // Disc 2 has four file rows and three pieces, hence 7. `gone.txt` has no source and gets no
    // `InsertFileWithName`, yet it is in the count; folders are not counted.
    EXPECT_EQ(drives::layoutDiscRows(services, plan, 2), 7) << "the missing source counts";
    const std::string src = dir.path().string() + "/";
    // Each folder is created under its parent, and the root is "\". `loose.txt` is nested but has
    // no folder in its name, so it goes into "\". A piece's numbers follow from its range: (start
    // − 1) / 2048 gives 524288 for kGiB + 1 and 1 for 2049. Its size, end − start + 1, is split
    // into whole GiB and the rest: kGiB gives 0 and 1, and kGiB + 10 MiB gives 10485760 and 1.
    const std::vector<std::string> expected{
        R"(CreateDir "\" "Docs")",
        R"(CreateDir "Docs\" "Old")",
        R"(InsertFileWithName "Docs\Old" ")" + a + R"(" "a.txt" "" 0 0 0 0)",
        R"(InsertFileWithName "\" ")" + src + R"(b.txt" "b.txt" "" 0 0 0 0)",
        R"(InsertFileWithName "\" ")" + a + R"(" "loose.txt" "" 0 0 0 0)",
        R"(CreateDir "\" "big.iso")",
        R"(InsertFileWithName "big.iso" ")" + big + R"(" "big.iso.002" "" -1 524288 0 1)",
        R"(InsertFileWithName "big.iso" ")" + big + R"(" "big.iso.003" "" -1 1048576 10485760 1)",
        R"(InsertFileWithName "big.iso" ")" + big + R"(" "big.iso.1234" "" -1 1 2048 0)",
    };
    EXPECT_EQ(layoutCalls(), expected);
}

TEST_F(DiscWalks, ADiscWithoutRowsAddsNothing) {
    plan.rows = {file("a.txt", source("a.txt"), 1, 1, RowFlag::TopLevel)};
    // Asking for disc 2 when every row is on disc 1 adds nothing, makes no engine call, and lets
    // no events through.
    EXPECT_EQ(drives::layoutDiscRows(services, plan, 2), 0);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(pump.passes(), 0);
}

TEST_F(DiscWalks, TheLayoutShowsItsPercentageEveryTenRowsAndLetsEventsThroughAfterEachRow) {
    const std::string a = source("a.txt");
    // Appended, not "f" + text: GCC 12 sees a false overlap in the latter (-Wrestrict).
    for (int i = 0; i < 25; ++i)
        plan.rows.push_back(
            file(std::string("f").append(std::to_string(i)), a, 1, 1, RowFlag::TopLevel));
    QStringList shown;
    // At each pass this records the progress caption and the bar's value, or -1 while the bar has
    // never been set for the page.
    pump.onPass = [&](int) {
        shown << view.progress[ActionPage::Backup] + u' ' +
                     QString::number(
                         view.bar.count(ActionPage::Backup) ? view.bar[ActionPage::Backup] : -1);
    };
    // Every row is a file, so all 25 are counted and the pump passes once after each of them.
    EXPECT_EQ(drives::layoutDiscRows(services, plan, 1), 25);
    ASSERT_EQ(shown.size(), 25);
    // Before the tenth row nothing is shown. After it, 10 of 25 rows give 40%, after the twentieth
    // 80%, and the last five rows do not reach another tenth, so 80% stays.
    EXPECT_EQ(shown[8], QStringLiteral(" -1"));
    EXPECT_EQ(shown[9], QStringLiteral("40% 40"));
    EXPECT_EQ(shown[19], QStringLiteral("80% 80"));
    EXPECT_EQ(shown[24], QStringLiteral("80% 80"));
}

TEST_F(DiscWalks, EachFileAndPieceGetsItsResultAndEveryFailureIsCounted) {
    const std::string ok = source("ok.txt", 5);
    const std::string grown = source("grown.txt", 9);
    const std::string lost = source("lost.txt", 3);
    const std::string zeros = source("zeros.txt", 4);
    const std::string big = source("big.iso", 4096);
    // The planned sizes set the checks: `grown.txt` is planned at 7 bytes but is 9 on the disc.
    // `lost.txt` is never added to the disc, and `deleted.txt` is on the disc while its source
    // does not exist.
    plan.rows = {
        folder("Docs\\", 1, RowFlag::TopLevel),
        file("Docs\\ok.txt", ok, 5, 1),
        file("Docs\\grown.txt", grown, 7, 1),
        file("Docs\\lost.txt", lost, 3, 1),
        file("Docs\\deleted.txt", (dir / "deleted.txt").string(), 2, 1),
        file("zeros.txt", zeros, 4, 1, RowFlag::TopLevel),
        folder("big.iso\\", 1, RowFlag::TopLevel, PlanRowType::SplitSource),
        piece("big.iso\\big.iso", big, 1, 1, 2048, 1),
    };
    onDisc(QStringLiteral("\\Docs\\ok.txt"), 5);
    discs.addEntry(u'E', QStringLiteral("\\Docs\\grown.txt"), {false, 9});
    discs.addEntry(u'E', QStringLiteral("\\Docs\\deleted.txt"), {false, 2});
    discs.addEntry(u'E', QStringLiteral("\\zeros.txt"), {false, 4});
    discs.addEntry(u'E', QStringLiteral("\\big.iso\\big.iso.001"), {false, 2048});
    std::vector<std::pair<bool, bool>> controls; // Stop, "List error file only" while it runs
    pump.onPass = [&](int) {
        controls.emplace_back(view.stopEnabled[ActionPage::Backup],
                              verifyReports.onlyShowErrorFileEnabled());
    };

    drives::DiscToVerify d = disc(1, 6);
    // `zeros.txt` is on the disc at its planned size; only its place in the unreadable sources
    // makes it fail.
    d.unreadableSources = {zeros};
    const int failedRows = verify(d);

    const QString src = QString::fromStdString(dir.path().string()) + u'/';
    // A piece is named by its disc name, with its split file as the source. Size is compared with
    // the planned size: `grown.txt` is 9 on the disc against 7 planned and gives "Size error".
    EXPECT_EQ(report(), (QStringList{
                            "ok.txt|PASS|" + src + "ok.txt",
                            "grown.txt|Size error|" + src + "grown.txt",
                            "lost.txt|Backup failed|" + src + "lost.txt",
                            "deleted.txt|Source not found|" + src + "deleted.txt",
                            "zeros.txt|Backup failed|" + src + "zeros.txt",
                            "big.iso.001|PASS|" + src + "big.iso",
                        }));
    // Four rows fail: grown, lost, deleted and zeros; ok and the piece pass.
    EXPECT_EQ(failedRows, 4);
    EXPECT_EQ(verifyReports.caption(), QStringLiteral("&Verify Report - Backup #1"));
    EXPECT_EQ(eventLog.texts(), QStringList{"Verifying backup files..."});
    // The disc's cached listing is dropped once before reading, so entries are read from the disc
    // as it is now.
    EXPECT_EQ(discs.forgotten.value(u'E'), 1) << "the disc is read afresh";
    ASSERT_FALSE(controls.empty());
    // While the verification runs, each pass sees Stop and the error-only filter disabled; both
    // are enabled again after it ends.
    for (const auto& [stop, filter] : controls)
        EXPECT_FALSE(stop || filter);
    EXPECT_TRUE(view.stopEnabled[ActionPage::Backup]);
    EXPECT_TRUE(verifyReports.onlyShowErrorFileEnabled());
    EXPECT_EQ(view.progress[ActionPage::Backup], QStringLiteral("100%"));
    // Without `resetFirst` the disc stays in the drive.
    EXPECT_TRUE(engine.callsOf("EjectMedium").empty());
}

TEST_F(DiscWalks, AResetDiscIsEjectedAndLoadedBeforeItIsRead) {
    plan.rows = {file("a.txt", source("a.txt", 1), 1, 1, RowFlag::TopLevel)};
    onDisc(QStringLiteral("\\a.txt"), 1);
    drives::DiscToVerify d = disc(1, 1);
    d.resetFirst = true;
    verify(d);
    EXPECT_EQ(eventLog.texts(), (QStringList{"Reset disc for verifying backup files...",
                                             "Verifying backup files..."}));
    // With `resetFirst` the disc is unlocked, ejected and loaded before the unit is tested for
    // readiness. The whole call list is compared, so nothing else may reach the engine.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"UnlockMedium", "EjectMedium", "LoadMedium",
                                                      "TestUnitReady"}));
    EXPECT_EQ(report(),
              QStringList{"a.txt|PASS|" + QString::fromStdString(plan.rows[0].sourcePath)});
}

TEST_F(DiscWalks, ADriveNotReadySkipsTheReadingButStillReportsUnreadableSources) {
    const std::string zeros = source("zeros.txt", 4);
    plan.rows = {file("a.txt", source("a.txt", 1), 1, 1, RowFlag::TopLevel),
                 file("zeros.txt", zeros, 4, 1, RowFlag::TopLevel)};
    // With the tray open the drive is not ready, so the disc is not read at all.
    engine.drives['E'].trayOpen = true;
    drives::DiscToVerify d = disc(1, 2);
    d.unreadableSources = {zeros};
    const int failedRows = verify(d);
    EXPECT_EQ(eventLog.texts(), QStringList{"Skip verifying backup files."});
    // Only the unreadable source gets a row, so `a.txt` is neither passed nor failed.
    EXPECT_EQ(report(), QStringList{"zeros.txt|Backup failed|" + QString::fromStdString(zeros)});
    EXPECT_EQ(failedRows, 1);
    EXPECT_EQ(view.progress.count(ActionPage::Backup), 0u) << "no percentage without reading";
}

TEST_F(DiscWalks, TheVerificationShowsItsPercentageEveryTenFiles) {
    const std::string a = source("a.txt", 1);
    for (int i = 0; i < 25; ++i) {
        plan.rows.push_back(
            file(std::string("f").append(std::to_string(i)), a, 1, 1, RowFlag::TopLevel));
        // Each file is added to drive E's disc at its planned size of one byte, so all 25 rows
        // pass.
        onDisc(QStringLiteral("\\f") + QString::number(i), 1);
    }
    QStringList captions;
    pump.onPass = [&](int) {
        captions << view.progress[ActionPage::Backup];
    };
    verify(disc(1, 25));
    // The pump passes five times here, not once per file. Two passes come before any percentage,
    // then one after 10 and one after 20 of 25 files (40%, 80%), and a last one showing 100%.
    EXPECT_EQ(captions, (QStringList{"", "", "40%", "80%", "100%"}));
}

TEST_F(DiscWalks, ADifferentialBackupClearsTheArchiveStateOfSourcesThatPassedExactlyAsPlanned) {
    const std::string ok = source("ok.txt", 5);
    // The disc entry "\blank " must be matched with its trailing blank kept. `trimmed` is a
    // separate file named without it, and must keep its archive state.
    const std::string blank = source("blank ", 2); // a Linux name may end in a blank
    const std::string trimmed = source("blank", 2);
    const std::string bad = source("bad.txt", 3);
    plan.rows = {file("ok.txt", ok, 5, 1, RowFlag::TopLevel),
                 file("blank ", blank, 2, 1, RowFlag::TopLevel),
                 file("bad.txt", bad, 3, 1, RowFlag::TopLevel)};
    onDisc(QStringLiteral("\\ok.txt"), 5);
    discs.addEntry(u'E', QStringLiteral("\\blank "), {false, 2});
    // `bad.txt` is only one byte on the disc against three planned, so it fails with a size error.
    discs.addEntry(u'E', QStringLiteral("\\bad.txt"), {false, 1});

    // A full backup clears no archive state even when every row passes.
    verify(disc(1, 3, /*differential=*/false));
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(ok))) << "a full backup";

    verify(disc(1, 3, /*differential=*/true));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(ok)));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(blank)));
    // A source the walk never passed keeps its state in the store, so `trimmed` shows the blank
    // was not cut off when matching.
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(trimmed)));
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(bad)));
}

TEST_F(DiscWalks, ASplitFileKeepsItsArchiveStateUntilEveryPiecePassedInThisPlan) {
    const std::string big = source("big.iso", 3 * 2048);
    PlanRow split = folder("big.iso\\", 1, RowFlag::TopLevel, PlanRowType::SplitSource);
    split.sourcePath = big;
    // The split-source row names the file and, in `splitNo`, how many pieces it has; the archive
    // state is cleared only once all three have passed.
    split.splitNo = 3;
    plan.rows = {split,
                 piece("big.iso\\big.iso", big, 1, 1, 2048, 1),
                 folder("big.iso\\", 2, RowFlag::TopLevel, PlanRowType::RepeatedFolder),
                 piece("big.iso\\big.iso", big, 2, 2049, 4096, 2),
                 folder("big.iso\\", 3, RowFlag::TopLevel, PlanRowType::RepeatedFolder),
                 piece("big.iso\\big.iso", big, 3, 4097, 6144, 3)};
    const QString path = QString::fromStdString(big);
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    for (const char* name : {"\\big.iso\\big.iso.001", "\\big.iso\\big.iso.002"})
        discs.addEntry(u'E', QString::fromLatin1(name), {false, 2048});

    // Disc 3 is verified first while the disc lacks `big.iso.003`, so piece 3 fails and nothing is
    // cleared.
    verify(disc(3, 1, true)); // disc 3 fails: its piece is missing
    verify(disc(1, 1, true));
    EXPECT_TRUE(archive.hasArchiveAttribute(path));
    // A later run of the same plan writes disc 2, then disc 3 again.
    verify(disc(2, 1, true));
    // Pieces 1 and 2 have now passed in `written`, but one of three is still missing.
    EXPECT_TRUE(archive.hasArchiveAttribute(path)) << "piece 3 never passed";
    discs.addEntry(u'E', QStringLiteral("\\big.iso\\big.iso.003"), {false, 2048});
    verify(disc(3, 1, true));
    // Piece 3 passes on the second try; with all three pieces passed in this plan, the file's
    // state is cleared.
    EXPECT_FALSE(archive.hasArchiveAttribute(path));
}

// A source that changed after the plan collected it may not be on the disc as it is now: its
// row says so and fails, and it keeps its archive state; an unchanged one passes and loses it,
// also when its volume gave it other numbers since (exFAT, FAT, FUSE, a new mount).
TEST_F(DiscWalks, ASourceChangedSinceThePlanCollectedItFailsAndKeepsItsArchiveState) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* result;
    };
    // The byte at offset 2 is replaced, so the size stays at five bytes and only the content
    // changes.
    const auto overwriteOneByte = [](const std::string& path) {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(2);
        out.put('X');
    };
    // Another file of the same five-byte length is renamed over the source.
    const auto replaceBySameSize = [](const std::string& path) {
        std::ofstream(path + ".new", std::ios::binary) << "54321";
        std::filesystem::rename(path + ".new", path);
    };
    // After the byte is written, the access and modification times are put back to their values
    // from before. The change does not show in the modification time, yet the row is expected to
    // fail.
    const auto setTimeBack = [overwriteOneByte](const std::string& path) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        overwriteOneByte(path);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const Case cases[] = {
        {"unchanged.txt", [](const std::string&) {}, "PASS"},
        {"one-byte.txt", overwriteOneByte, "Source changed"},
        {"replaced.txt", replaceBySameSize, "Source changed"},
        {"time-set-back.txt", setTimeBack, "Source changed"},
        {"renumbered.txt", [](const std::string&) {}, "PASS"},
    };
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    for (const Case& c : cases) {
        // Each file row's stamp is taken here, before any change, as the plan's collection would
        // have taken it.
        plan.rows.push_back(file(c.name, source(c.name, 5), 5, 1, RowFlag::TopLevel));
        discs.addEntry(u'E', QStringLiteral("\\") + QString::fromLatin1(c.name), {false, 5});
    }
    // Collected under other device and inode numbers than the volume shows it by now.
    {
        struct stat st {};
        ASSERT_EQ(::stat((dir / "renumbered.txt").c_str(), &st), 0);
        base::FileStamp collected = base::FileStamp::of(st);
        collected.device += 1;
        collected.inode += 7;
        // Only the device and inode numbers differ from the file's stamp as it is now. The case
        // expects PASS, so these numbers alone must not count as a change.
        plan.rows.back().sourceStamp = collected.digest();
    }
    letTheClockTick();
    for (const Case& c : cases)
        c.change((dir / c.name).string());

    // Three of five fail: the one-byte, replaced and time-set-back cases.
    EXPECT_EQ(verify(disc(1, 5, /*differential=*/true)), 3);
    const QStringList rows = report();
    ASSERT_EQ(rows.size(), 5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString path = QString::fromStdString((dir / c.name).string());
        EXPECT_EQ(rows[static_cast<qsizetype>(i)],
                  QString::fromLatin1(c.name) + u'|' + QString::fromLatin1(c.result) + u'|' + path);
        // The archive state is kept exactly for the rows that failed and cleared for those that
        // passed, since the disc is differential.
        EXPECT_EQ(archive.hasArchiveAttribute(path), std::string(c.result) != "PASS") << c.name;
    }
}

// A source that changed and also fails an earlier check gets that check's result: it is
// missing, unreadable during the burn, missing on the disc or of another size there. A row the
// collection did not list (the backup index) has no stamp and is not compared.
TEST_F(DiscWalks, TheFirstCheckThatFailsGivesTheResult) {
    struct Case {
        const char* name;
        std::int64_t onDisc; // -1: not on the disc
        const char* result;
    };
    const Case cases[] = {
        {"gone.txt", 5, "Source not found"},  {"unreadable.txt", 5, "Backup failed"},
        {"missing.txt", -1, "Backup failed"}, {"short.txt", 4, "Size error"},
        {"changed.txt", 5, "Source changed"}, {"unlisted.txt", 5, "PASS"},
    };
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    // All six rows are on disc 1.
    drives::DiscToVerify d = disc(1, static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        const std::string path = source(c.name, 5);
        PlanRow row = file(c.name, path, 5, 1, RowFlag::TopLevel);
        if (std::string(c.name) == "unlisted.txt")
            row.sourceStamp = 0;
        plan.rows.push_back(row);
        if (c.onDisc >= 0)
            discs.addEntry(u'E', QStringLiteral("\\") + QString::fromLatin1(c.name),
                           {false, c.onDisc});
        // Grown by a byte since the plan collected it: its stamp shows it at once.
        std::ofstream(path, std::ios::app | std::ios::binary).put('+');
    }
    std::filesystem::remove(dir / "gone.txt");
    d.unreadableSources = {(dir / "unreadable.txt").string()};

    // Every row but `unlisted.txt` fails. Its source also grew by a byte, but its stamp is not
    // compared.
    EXPECT_EQ(verify(d), 5);
    QStringList results;
    for (const QString& row : report())
        results << row.section(u'|', 0, 1);
    QStringList expected;
    for (const Case& c : cases)
        expected << QString::fromLatin1(c.name) + u'|' + QString::fromLatin1(c.result);
    EXPECT_EQ(results, expected);
}

// The pieces of a split file carry the stamp the planner's collection took of their file: a
// file changed between its discs fails its later piece and keeps its archive state; one left
// alone passes on every disc and loses it.
TEST_F(DiscWalks, ThePiecesOfASplitFileCarryTheStampOfItsCollection) {
    const auto tree = dir / "Data";
    std::filesystem::create_directories(tree);
    const std::string changing = (tree / "changing.bin").string();
    const std::string steady = (tree / "steady.bin").string();
    for (const std::string& path : {changing, steady}) {
        std::ofstream(path).put('\0');
        std::filesystem::resize_file(path, 1'000'000'000);
    }
    // Each source is 1'000'000'000 bytes and sparse, which the planner splits over the three discs
    // the asserts expect.
    plan = plannedOnCds(tree);
    ASSERT_EQ(plan.splitSources, 2);
    ASSERT_EQ(plan.discCount, 3);
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    // Every file and piece row is put on drive E's disc at its planned size, so only a change of a
    // source can make a row fail.
    for (const PlanRow& row : plan.rows) {
        if (row.type == PlanRowType::File || row.type == PlanRowType::Piece)
            discs.addEntry(u'E', u'\\' + QString::fromStdString(nameOnDisc(row)),
                           {false, row.size});
    }

    QStringList results;
    for (int n = 1; n <= plan.discCount; ++n) {
        if (n == 2) {
            // Between discs 1 and 2: the last byte, in the second piece, and the file's time.
            struct stat before {};
            ASSERT_EQ(::stat(changing.c_str(), &before), 0);
            // Offset 999'999'999 is the file's last byte, which lies in its second piece; the
            // first piece's bytes stay as they were.
            std::fstream(changing, std::ios::in | std::ios::out | std::ios::binary)
                .seekp(999'999'999)
                .put('X');
            timespec times[2] = {before.st_atim, before.st_mtim};
            // The modification time is moved one second later than before, so the stamp changes as
            // well as the content.
            ++times[1].tv_sec;
            ASSERT_EQ(::utimensat(AT_FDCWD, changing.c_str(), times, 0), 0);
        }
        verify(disc(n, 2, /*differential=*/true));
        // The whole report is read after each disc. No row appears twice in the five expected, so
        // each report holds only the disc just verified.
        for (const QString& row : report())
            results << row.section(u'|', 0, 1);
    }
    // Row 0 of the plan is the backup index, which has its own row in the report.
    const QString index = QString::fromStdString(plan.rows[0].name);
    EXPECT_EQ(results, (QStringList{index + "|PASS", "changing.bin.001|PASS",
                                    "changing.bin.002|Source changed", "steady.bin.001|PASS",
                                    "steady.bin.002|PASS"}));
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(changing)));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(steady)));
}

// The clears of a differential disc that the store cannot keep (none open, or one whose commit
// meets an I/O error and is set aside) are said in the disc's events, naming the disc; a disc
// with nothing to clear, or a store that keeps them, says nothing.
TEST_F(DiscWalks, ADiscWhoseMarksCannotBeKeptSaysSoInItsEvents) {
    const std::string a = source("a.txt", 5);
    const std::string b = source("b.txt", 3);
    plan.rows = {file("a.txt", a, 5, 2, RowFlag::TopLevel),
                 file("b.txt", b, 3, 2, RowFlag::TopLevel)};
    onDisc(QStringLiteral("\\a.txt"), 5);
    discs.addEntry(u'E', QStringLiteral("\\b.txt"), {false, 3});
    std::filesystem::create_directories(dir / "store-is-a-folder");
    // The disc number in the text comes from `disc(2, ...)`; both files pass, so only the store
    // decides whether the text appears.
    const QString notKept = QStringLiteral(
        "*The differential backup marks of backup disc #2 could not be kept: the next "
        "differential backup takes its files again.");
    enum class Store { Kept, FailingCommit, Folder, None };
    struct Case {
        const char* name;
        Store store;
        bool differential;
        bool said;
    };
    const Case cases[] = {
        {"kept", Store::Kept, true, false},
        {"a commit that meets an I/O error", Store::FailingCommit, true, true},
        {"a folder in the store's place", Store::Folder, true, true},
        {"no store", Store::None, true, true},
        {"a full backup clears nothing", Store::Folder, false, false},
    };
    // Each case that opens a store gets a new file, so marks from an earlier case cannot make a
    // later one look kept.
    int stores = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faults object is made anew in each pass of the loop, so a failing write set for one
        // case does not reach the next.
        testsupport::SqliteFileFaults faults;
        const std::string file = c.store == Store::Folder
                                     ? std::string("store-is-a-folder")
                                     : "archive-" + std::to_string(++stores) + ".db";
        const QString at = QString::fromStdString((dir / file).string());
        std::optional<core::ArchiveState> store;
        if (c.store != Store::None)
            store.emplace(at);
        // Writes to the store's "-wal" file, the write-ahead log of SQLite, fail, so the commit of
        // the cleared marks meets an I/O error.
        if (c.store == Store::FailingCommit)
            faults.failWrites(QFile::encodeName(at + QStringLiteral("-wal")).toStdString());
        // A fresh event log per case, so `texts()` holds only this case's lines.
        core::RecordingEventLog events{&state.shell};
        // With `Store::None` the walk gets a null archive, so there is nowhere to clear the marks.
        const drives::DiscWalkServices walk{.engine = engine,
                                            .discs = discs,
                                            .view = view,
                                            .eventLog = events,
                                            .pump = pump,
                                            .verifyReports = verifyReports,
                                            .archive = store ? &*store : nullptr};
        // A fresh `WrittenPlan` per case, so no case sees files passed in another.
        drives::WrittenPlan pieces;
        EXPECT_EQ(drives::verifyDiscRows(walk, plan, disc(2, 2, c.differential), pieces), 0);
        QStringList expected{QStringLiteral("Verifying backup files...")};
        if (c.said)
            expected << notKept;
        EXPECT_EQ(events.texts(), expected);
        if (c.store == Store::FailingCommit) {
            EXPECT_TRUE(store->damagedSinceOpened());
            EXPECT_FALSE(store->setAsidePath().isEmpty());
        }
        if (store) {
            // `a.txt` loses its state only when a differential disc's marks are kept; when they
            // are not kept, or for a full backup, it keeps it.
            EXPECT_EQ(store->hasArchiveAttribute(QString::fromStdString(a)),
                      c.said || !c.differential);
        }
    }
}

} // namespace
