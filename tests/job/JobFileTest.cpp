/*
 * Checks that a job written by JobFile::write reads back through JobFile::read with its options
 * and items intact, and that damaged, oversized or irregular files get the expected status and,
 * where given, reason. Each test makes a file in the fixture's folder by writing a job, by
 * crafting raw grid text, or through gridWith, which writes a job, loads it as a plain grid of
 * jobFileKind, edits the grid and saves it. Grid row 0 holds the metadata and each later row one
 * item, so grid row n is item n-1. Every read passes kTitle as the signature and kInvalid as the
 * refused name characters.
 */
#include "JobTestFixture.h"

#include "core/gridfile/GridFile.h"
#include "job/ItemAdder.h"
#include "job/JobFile.h"
#include "job/JobOptionString.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/CraftedGridFile.h"

#include <sys/stat.h>

namespace job {
namespace {

// The signature passed to both write and read; it lands in cell 0 of row 0, and a file whose cell
// 0 says anything else reads as Invalid.
const QString kTitle = QStringLiteral("Hoardwell to DVD 2.0");
// Characters a job name may not hold: a stored name has them dropped, and a name made only of them
// and control characters is refused.
const QString kInvalid = QStringLiteral("./\\:*?\"<>|");

class JobFileTest : public JobTest {};

// Sets each option to a chosen value, with non-ASCII text in the name and include filter, so a
// round trip that loses or mangles any field shows in the comparison of decoded options.
JobOptions everyOptionChanged() {
    JobOptions options;
    options.jobName = QStringLiteral("Fotos \u00DCbersicht \u65E5\u672C");
    options.discType = DiscType::DvdPlusRDl;
    options.backupType = BackupType::Differential;
    options.burnBackupIndex = false;
    options.burnMendloft = true;
    options.autoErase = true;
    options.finalizeDisc = true;
    options.skipError = false;
    options.fileSystem = FileSystemChoice::Udf150;
    options.includeFilter = QStringLiteral("*.jpg;*.\u00E9t\u00E9");
    options.excludeFilter = QStringLiteral("*.tmp;~*");
    options.dateFilter = true;
    options.dateFilterDays = 365;
    options.attributes = {false, true, false, true};
    options.splitAndSpan = true;
    options.fileSizeIndex = 12;
    options.discSizeIndex = 0;
    return options;
}

// Three items: a file with a non-ASCII name, a folder with its subfolder box ticked, and a copy
// with the box unticked whose name holds a quote and backslash and whose source holds a backslash
// and a tab, so such characters must survive writing and reading.
std::vector<ContentsRow> sampleRows() {
    ContentsRow file;
    file.kind = ItemKind::File;
    file.nameOnDisc = QStringLiteral("Lied \u00FCber \u97F3\u697D.mp3");
    file.sourcePath = QStringLiteral("/home/u/Musik/Lied \u00FCber \u97F3\u697D.mp3");
    ContentsRow ticked;
    ticked.kind = ItemKind::Folder;
    ticked.nameOnDisc = QStringLiteral("Projects");
    ticked.sourcePath = QStringLiteral("/home/u/Projects");
    ticked.includeSubfolders = core::CellCheck::Checked;
    ContentsRow unticked = ticked;
    unticked.nameOnDisc = QStringLiteral("Flat \"quoted\" \\ name");
    unticked.sourcePath = QStringLiteral("/home/u/odd\\name\tand tab");
    unticked.includeSubfolders = core::CellCheck::Unchecked;
    return {file, ticked, unticked};
}

TEST_F(JobFileTest, RoundTripKeepsEveryOptionAndEveryItem) {
    const QString file = path(QStringLiteral("Weekly.jbf"));
    const JobOptions options = everyOptionChanged();
    const std::vector<ContentsRow> rows = sampleRows();
    ASSERT_TRUE(JobFile::write(file, kTitle, options, rows));

    const JobFileRead read = JobFile::read(file, kTitle, kInvalid);
    ASSERT_EQ(read.status, JobFileStatus::Loaded);
    EXPECT_EQ(read.job.jobName, options.jobName);
    EXPECT_EQ(read.job.includeFilter, options.includeFilter);
    EXPECT_EQ(read.job.excludeFilter, options.excludeFilter);
    // The option string is decoded over options itself as the base, so equality means each field
    // the string carries came back unchanged; name and filters are checked apart above because
    // they have their own cells.
    EXPECT_EQ(decodeJobOptionString(read.job.optionString, options), options);
    ASSERT_EQ(read.job.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read.job.rows[i].kind, rows[i].kind) << i;
        EXPECT_EQ(read.job.rows[i].nameOnDisc, rows[i].nameOnDisc) << i;
        EXPECT_EQ(read.job.rows[i].sourcePath, rows[i].sourcePath) << i;
        EXPECT_EQ(read.job.rows[i].includeSubfolders, rows[i].includeSubfolders) << i;
    }
}

// Reads the written job as a plain grid to pin the layout: 13 columns; row 0 with signature,
// headers, job name trimmed in cell 8 ("  Spaced  " becomes "Spaced"), include filter trimmed in
// cell 10 and the option string in cell 12. Item rows carry the kind in cell 0 ("1" for the file,
// "0" for the folder), the name on disc in cell 2, the source in cell 7 and the subfolder box as
// the check of column 6.
TEST_F(JobFileTest, RowZeroCarriesTheMetadataInItsCells) {
    const QString file = path(QStringLiteral("cells.jbf"));
    JobOptions options = everyOptionChanged();
    options.jobName = QStringLiteral("  Spaced  ");
    options.includeFilter = QStringLiteral(" *.doc ");
    ASSERT_TRUE(JobFile::write(file, kTitle, options, sampleRows()));
    const core::GridLoadResult grid = core::GridFile::load(file, jobFileKind());
    ASSERT_EQ(grid.status, core::GridLoadStatus::Loaded);
    EXPECT_EQ(grid.data.columns, 13);
    const core::GridRow& meta = grid.data.rows.at(0);
    EXPECT_EQ(meta.cell(0), kTitle);
    EXPECT_EQ(meta.cell(1), QStringLiteral("Name on Disc"));
    EXPECT_EQ(meta.cell(6), QStringLiteral("Include\nsubfolder"));
    EXPECT_EQ(meta.cell(7), QStringLiteral("Backup Source Path"));
    EXPECT_EQ(meta.cell(8), QStringLiteral("Spaced"));
    EXPECT_EQ(meta.cell(9), QString());
    EXPECT_EQ(meta.cell(10), QStringLiteral("*.doc"));
    EXPECT_EQ(meta.cell(12), encodeJobOptionString(options));
    const core::GridRow& folder = grid.data.rows.at(2);
    EXPECT_EQ(folder.cell(0), QStringLiteral("0"));
    EXPECT_EQ(folder.cell(2), QStringLiteral("Projects"));
    EXPECT_EQ(folder.cell(7), QStringLiteral("/home/u/Projects"));
    EXPECT_EQ(folder.checks.value(6), core::CellCheck::Checked);
    EXPECT_EQ(grid.data.rows.at(1).cell(0), QStringLiteral("1"));
}

// A job file as a grid with its metadata row edited.
QString gridWith(JobFileTest& t, const QString& name,
                 const std::function<void(core::GridData&)>& edit) {
    const QString file = t.path(name);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void
    // and this helper returns the path.
    EXPECT_TRUE(JobFile::write(file, kTitle, JobOptions(), sampleRows()));
    core::GridLoadResult grid = core::GridFile::load(file, jobFileKind());
    // The load status is not checked; the edit relies on the write above having produced a
    // loadable grid.
    edit(grid.data);
    EXPECT_TRUE(core::GridFile::save(file, grid.data));
    return file;
}

TEST_F(JobFileTest, DamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<QString(JobFileTest&)> make;
        JobFileStatus status;
    };
    const std::vector<Case> cases = {
        {"no file", [](JobFileTest& t) { return t.path(QStringLiteral("none.jbf")); },
         JobFileStatus::Missing},
        {"a folder", [](JobFileTest& t) { return t.makeFolder(QStringLiteral("dir.jbf")); },
         JobFileStatus::Unreadable},
        // Neither holds the program up: no writer ever comes to the FIFO, the device never ends.
        {"a FIFO",
         [](JobFileTest& t) {
             const QString fifo = t.path(QStringLiteral("fifo.jbf"));
             // mkfifo returns 0 when the named pipe is made; it is owner read and write only.
             EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             return fifo;
         },
         JobFileStatus::Unreadable},
        {"a device", [](JobFileTest&) { return QStringLiteral("/dev/zero"); },
         JobFileStatus::Unreadable},
        {"not a grid file",
         [](JobFileTest& t) { return t.makeFile(QStringLiteral("text.jbf"), "hello"); },
         JobFileStatus::Invalid},
        {"an empty file", [](JobFileTest& t) { return t.makeFile(QStringLiteral("e.jbf"), ""); },
         JobFileStatus::Invalid},
        {"cut off in the middle",
         [](JobFileTest& t) {
             const QString file = t.path(QStringLiteral("cut.jbf"));
             JobFile::write(file, kTitle, JobOptions(), sampleRows());
             QFile f(file);
             f.open(QIODevice::ReadWrite);
             // Halving the length cuts the grid text off mid-way, which reads as Invalid rather
             // than as a shorter job.
             f.resize(f.size() / 2);
             return file;
         },
         JobFileStatus::Invalid},
        {"another kind of grid",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("kind.jbf"),
                             [](core::GridData& g) { g.kind = QStringLiteral("disclog"); });
         },
         JobFileStatus::Invalid},
        {"a wrong signature",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("sig.jbf"), [](core::GridData& g) {
                 g.rows[0].cells[0] = QStringLiteral("Other Program 1.0");
             });
         },
         JobFileStatus::Invalid},
        {"no job name",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("noname.jbf"),
                             [](core::GridData& g) { g.rows[0].cells[8] = QString(); });
         },
         JobFileStatus::Invalid},
        {"a job name of invalid characters only",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("badname.jbf"), [](core::GridData& g) {
                 g.rows[0].cells[8] = QStringLiteral("../\\\t");
             });
         },
         JobFileStatus::Invalid},
        {"an option string of 89 characters",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("short.jbf"), [](core::GridData& g) {
                 // 89 characters is refused while 90, in the next case, loads: 90 is the shortest
                 // option string accepted.
                 g.rows[0].cells[12] = g.rows[0].cells[12].left(89);
             });
         },
         JobFileStatus::Invalid},
        {"an option string of 90 characters",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("ninety.jbf"), [](core::GridData& g) {
                 g.rows[0].cells[12] = g.rows[0].cells[12].left(90);
             });
         },
         JobFileStatus::Loaded},
        {"only the metadata row",
         [](JobFileTest& t) {
             // A metadata row alone is a job with no items; with no rows at all there is no
             // signature row, so the file is Invalid.
             return gridWith(t, QStringLiteral("noitems.jbf"),
                             [](core::GridData& g) { g.rows.resize(1); });
         },
         JobFileStatus::Loaded},
        {"no rows at all",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("norows.jbf"),
                             [](core::GridData& g) { g.rows.clear(); });
         },
         JobFileStatus::Invalid},
        {"fewer columns than a job grid",
         [](JobFileTest& t) {
             return gridWith(t, QStringLiteral("narrow.jbf"), [](core::GridData& g) {
                 // Narrows every part of the grid to 9 columns, dropping hidden columns and all
                 // checks so nothing refers to a column past 9; the save then succeeds and only
                 // the job reading refuses it.
                 g.columns = 9;
                 g.hiddenColumns.clear();
                 for (core::GridRow& row : g.rows) {
                     row.cells.resize(9);
                     row.checks.clear();
                 }
             });
         },
         JobFileStatus::Invalid},
    };
    // Each case makes its file only when reached, so cases run in the order listed.
    for (const Case& c : cases)
        EXPECT_EQ(JobFile::read(c.make(*this), kTitle, kInvalid).status, c.status) << c.what;
}

// Job files beyond what a job holds, as anyone could hand them to the program (from a mail, a
// damaged disk): each is refused with its reason, in bounded memory and time.
TEST_F(JobFileTest, FilesBeyondAJobAreRefusedWithTheReasonInBoundedMemoryAndTime) {
    // One item row of three cells: kind "1", an empty cell and the name on disc; craftedGridFile
    // repeats it as many times as asked.
    const QByteArray item = "{\"cells\":[\"1\",\"\",\"a.mp3\"]}";
    struct Case {
        const char* what;
        std::function<QString(JobFileTest&)> make;
        JobFileStatus status;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"a thousand columns and a hundred thousand empty rows (300 KB)",
         [](JobFileTest& t) {
             // With both 1000 columns and 100000 rows the item count is the reason given, while
             // 1000 columns with 10000 rows gives the column reason.
             return t.makeFile(QStringLiteral("wide.jbf"),
                               testsupport::craftedGridFile("job", 1000, "{}", 100000));
         },
         JobFileStatus::TooManyItems, kContentsLimitText},
        {"a thousand columns",
         [](JobFileTest& t) {
             return t.makeFile(QStringLiteral("columns.jbf"),
                               testsupport::craftedGridFile("job", 1000, "{}", 10000));
         },
         JobFileStatus::TooLarge, QStringLiteral("The file has 1000 columns instead of 13.")},
        {"twenty thousand items",
         [&](JobFileTest& t) {
             return t.makeFile(QStringLiteral("twenty.jbf"),
                               testsupport::craftedGridFile("job", 13, item, 20001));
         },
         JobFileStatus::TooManyItems, kContentsLimitText},
        {"10,001 items",
         [&](JobFileTest& t) {
             // 10002 rows are the metadata row plus 10001 items, one past the 10000 items a job
             // may hold; likewise 20001 rows make 20000 items.
             return t.makeFile(QStringLiteral("over.jbf"),
                               testsupport::craftedGridFile("job", 13, item, 10002));
         },
         JobFileStatus::TooManyItems, kContentsLimitText},
        {"10,000 items as the program writes them",
         [](JobFileTest& t) {
             const QString file = t.path(QStringLiteral("full.jbf"));
             EXPECT_TRUE(JobFile::write(file, kTitle, JobOptions(),
                                        std::vector<ContentsRow>(10000, sampleRows()[0])));
             return file;
         },
         JobFileStatus::Loaded, QString()},
        {"a cell longer than a job's",
         [](JobFileTest& t) {
             return t.makeFile(
                 QStringLiteral("cell.jbf"),
                 testsupport::craftedGridFile(
                     "job", 13, "{\"cells\":[\"" + QByteArray(8193, 'c') + "\"]}", 1));
         },
         JobFileStatus::TooLarge,
         QStringLiteral("A cell of the file is longer than 8192 characters.")},
        {"larger than a job file",
         [](JobFileTest& t) {
             const QString file = t.path(QStringLiteral("large.jbf"));
             EXPECT_TRUE(JobFile::write(file, kTitle, JobOptions(), sampleRows()));
             // 64 MiB plus one byte, reported as "64.0 MB".
             QFile(file).resize((qint64(64) << 20) + 1); // sparse: no disk space taken
             return file;
         },
         JobFileStatus::TooLarge, QStringLiteral("The file is larger than 64.0 MB.")},
        {"a FIFO",
         [](JobFileTest& t) {
             const QString fifo = t.path(QStringLiteral("fifo.jbf"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             return fifo;
         },
         JobFileStatus::Unreadable, QStringLiteral("The file is not a regular file.")},
        {"a link to a device that never ends",
         [](JobFileTest& t) {
             const QString link = t.path(QStringLiteral("zero.jbf"));
             // The link is judged by what it points to, a device, not by being a link.
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
             return link;
         },
         JobFileStatus::Unreadable, QStringLiteral("The file is not a regular file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = c.make(*this);
        // The read runs under a 256 MiB memory and 30 second time limit, its status returned as
        // the exit code so the bounded run can be compared with the expected status.
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&] { return static_cast<int>(JobFile::read(file, kTitle, kInvalid).status); },
            std::size_t(256) << 20, std::chrono::seconds(30));
        EXPECT_FALSE(run.overMemory);
        EXPECT_FALSE(run.overTime);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, static_cast<int>(c.status));

        // Read again in this process to check the reason text and item count, which the bounded
        // run cannot return.
        const JobFileRead read = JobFile::read(file, kTitle, kInvalid);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.reason, c.reason);
        // Only the Loaded case holds items, exactly the 10000 written; every refused read carries
        // none.
        EXPECT_EQ(read.job.rows.size(), c.status == JobFileStatus::Loaded ? 10000u : 0u);
    }
}

TEST_F(JobFileTest, AStoredJobNameIsCleanedAndCut) {
    const QString file = gridWith(*this, QStringLiteral("name.jbf"), [](core::GridData& g) {
        // "/", ":" and "*" are refused and "\x01", "\r", "\n" are control characters, so cleaning
        // leaves "MyJobName" (9 characters) plus 60 "x", 69 in all; cutting to 50 keeps 41 of the
        // "x".
        g.rows[0].cells[8] = QStringLiteral("My/Job:\x01\r\n*Name") + QString(60, u'x');
    });
    const JobFileRead read = JobFile::read(file, kTitle, kInvalid);
    ASSERT_EQ(read.status, JobFileStatus::Loaded);
    EXPECT_EQ(read.job.jobName, QStringLiteral("MyJobName") + QString(41, u'x'));
}

TEST_F(JobFileTest, OnlyTickedAndUntickedBoxesAreKept) {
    const QString file = gridWith(*this, QStringLiteral("boxes.jbf"), [](core::GridData& g) {
        // Item 1 gets a partly ticked box and item 2 loses its checks; both read as None.
        g.rows[2].checks[6] = core::CellCheck::Partly;
        g.rows[3].checks.clear();
    });
    const JobFileRead read = JobFile::read(file, kTitle, kInvalid);
    ASSERT_EQ(read.status, JobFileStatus::Loaded);
    EXPECT_EQ(read.job.rows[1].includeSubfolders, core::CellCheck::None);
    EXPECT_EQ(read.job.rows[2].includeSubfolders, core::CellCheck::None);
}

TEST_F(JobFileTest, AReadOnlyJobFileIsReplaced) {
    const QString file = path(QStringLiteral("ro.jbf"));
    ASSERT_TRUE(JobFile::write(file, kTitle, JobOptions(), sampleRows()));
    // The file becomes readable by its owner only, yet the next write must still succeed and its
    // new name read back.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    JobOptions renamed;
    renamed.jobName = QStringLiteral("Renamed");
    ASSERT_TRUE(JobFile::write(file, kTitle, renamed, sampleRows()));
    EXPECT_EQ(JobFile::read(file, kTitle, kInvalid).job.jobName, QStringLiteral("Renamed"));
}

} // namespace
} // namespace job
