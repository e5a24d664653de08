/*
 * Checks that a grid saved by GridFile loads back unchanged under the small kind kJob, and that
 * missing, foreign, damaged, non-regular and oversized files load as Missing or Damaged with a
 * fault and a readable reason. Each test works in its own QTemporaryDir, writing hand-made bytes
 * with writeBytes or large generated files with craftedGridFile. The expected messages pin kJob's
 * bounds at 3 columns, 100 rows, 100-character cells and 1.0 MB. The disc-records test runs each
 * load under runBounded, so a reader that blows up in memory or time fails the test instead of
 * stalling it.
 */
#include "core/gridfile/GridFile.h"
#include "core/records/DiscRecords.h"
#include "tests/core/FileBytes.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/CraftedGridFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using core::GridFault;

// A kind of three columns, as small as the tests need.
const core::GridKind kJob{QStringLiteral("job"), 3, 100, qint64(1) << 20, 100};

// Packs the cases the format must carry: a tab and CRLF inside a cell, an empty cell, non-ASCII
// text, a backslash and double quotes, all three check states, a hidden row and a hidden middle
// column; the first row sets no checks at all.
core::GridData sampleGrid() {
    core::GridData grid;
    grid.kind = QStringLiteral("job");
    grid.columns = 3;
    grid.hiddenColumns = {false, true, false};
    core::GridRow meta;
    meta.cells = {QStringLiteral("VORKAN2.0"), QStringLiteral("Weekly\tjob\r\n"), QString()};
    grid.rows.append(meta);
    core::GridRow item;
    item.cells = {QStringLiteral("日本語\\ファイル"), QStringLiteral("/home/u/a \"quoted\""),
                  QStringLiteral("1")};
    item.checks = {core::CellCheck::None, core::CellCheck::Unchecked, core::CellCheck::Checked};
    item.hidden = true;
    grid.rows.append(item);
    return grid;
}

using coretest::writeBytes;

TEST(GridFile, RoundTripKeepsEveryCellCheckAndHiddenFlag) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.jbf"));
    const core::GridData grid = sampleGrid();
    // Asserted so that a failed save stops the test before load is judged on a file that was never
    // written.
    ASSERT_TRUE(core::GridFile::save(path, grid));

    const auto loaded = core::GridFile::load(path, kJob);
    // The loader's error text is printed on failure, so a refused round trip shows its reason.
    ASSERT_EQ(loaded.status, core::GridLoadStatus::Loaded) << loaded.error.toStdString();
    EXPECT_EQ(loaded.data.columns, 3);
    EXPECT_EQ(loaded.data.hiddenColumns, grid.hiddenColumns);
    ASSERT_EQ(loaded.data.rows.size(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(loaded.data.rows[r].cells, grid.rows[r].cells);
        EXPECT_EQ(loaded.data.rows[r].checks, grid.rows[r].checks);
        EXPECT_EQ(loaded.data.rows[r].hidden, grid.rows[r].hidden);
    }
}

TEST(GridFile, MissingDamagedAndForeignFilesAreTold) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    // Nothing has been written yet, so this is the Missing case, which is told apart from Damaged.
    EXPECT_EQ(core::GridFile::load(path, kJob).status, core::GridLoadStatus::Missing);

    ASSERT_TRUE(core::GridFile::save(path, sampleGrid()));
    // The same bytes asked for as a kind named "disclog" are Damaged: a file is accepted only for
    // the kind it names.
    core::GridKind disclog = kJob;
    disclog.name = QStringLiteral("disclog");
    EXPECT_EQ(core::GridFile::load(path, disclog).status,
              core::GridLoadStatus::Damaged); // another kind of grid

    // The truncated entry and the version-9 entry also state 2 columns, which alone is refused;
    // the others are a four-cell row under 3 columns, a number where a cell string belongs, and a
    // check value of 3.
    const QByteArray damagedFiles[] = {
        "",
        "not json at all",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":2,\"rows\":[",
        "{\"format\":\"VORKAN2-grid\",\"version\":9,\"kind\":\"job\",\"columns\":2,\"rows\":[]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":3,"
        "\"rows\":[{\"cells\":[\"a\",\"b\",\"c\",\"d\"]}]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":3,"
        "\"rows\":[{\"cells\":[7]}]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":3,"
        "\"rows\":[{\"cells\":[\"a\"],\"checks\":[3]}]}",
    };
    // One path is overwritten each round, and every refusal must also carry a non-empty error.
    for (const QByteArray& bytes : damagedFiles) {
        writeBytes(path, bytes);
        const auto result = core::GridFile::load(path, kJob);
        EXPECT_EQ(result.status, core::GridLoadStatus::Damaged) << bytes.constData();
        EXPECT_FALSE(result.error.isEmpty());
    }

    // A FIFO (no writer would ever come), a device that never ends and a link to it are not
    // read.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    // A reader that opened this FIFO would wait for a writer forever, so load has to refuse it
    // from its file type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("zero.dat"));
    // The link to /dev/zero must be refused just like the device it points at, which is also tried
    // directly below.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    for (const QString& other : {fifo, QStringLiteral("/dev/zero"), link}) {
        const auto result = core::GridFile::load(other, kJob);
        EXPECT_EQ(result.status, core::GridLoadStatus::Damaged) << other.toStdString();
        // Unreadable sets these apart from the content faults of the table test.
        EXPECT_EQ(result.fault, GridFault::Unreadable) << other.toStdString();
        EXPECT_EQ(result.error, QStringLiteral("the file is not a regular file"));
    }
}

TEST(GridFile, ShortRowsArePaddedToTheColumnCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    writeBytes(path, "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":3,"
                     "\"rows\":[{\"cells\":[\"a\"]}]}");
    const auto result = core::GridFile::load(path, kJob);
    ASSERT_EQ(result.status, core::GridLoadStatus::Loaded);
    // One stored cell under 3 columns becomes "a", "", "": missing trailing cells are filled with
    // empty strings.
    EXPECT_EQ(result.data.rows[0].cells, (QList<QString>{"a", "", ""}));
}

TEST(GridFile, FilesBeyondTheirKindAreRefusedWithTheReason) {
    // The first cell is exactly 100 characters, the longest kJob allows, so rows of this kind sit
    // right at the cell bound.
    const QByteArray fullRow = "{\"cells\":[\"" + QByteArray(100, 'x') + "\",\"b\",\"c\"]}";
    struct Case {
        const char* what;
        QByteArray bytes;
        GridFault fault;
        QString error;
    };
    // Holds no cells but 401 empty arrays under an extra member; the expected message shows that
    // every JSON value is counted against 100 rows of 3 columns, not only cells.
    const QByteArray nestedRow = "{\"cells\":[],\"x\":[" + QByteArray("[],").repeated(400) + "[]]}";
    // A wider file is OverLimit while a narrower one is Malformed; 101 rows and 100000 rows give
    // the same message, which names the bound and not the count; the last case pads a valid file
    // with 1 MiB of spaces.
    const Case cases[] = {
        {"wider than its kind", testsupport::craftedGridFile("job", 1000, "{}", 10),
         GridFault::OverLimit, "the file has 1000 columns instead of 3"},
        {"narrower than its kind", testsupport::craftedGridFile("job", 2, "{}", 10),
         GridFault::Malformed, "the file has 2 columns instead of 3"},
        {"one row more than its kind", testsupport::craftedGridFile("job", 3, fullRow, 101),
         GridFault::TooManyRows, "the file has more than 100 rows"},
        {"a hundred thousand empty rows", testsupport::craftedGridFile("job", 3, "{}", 100000),
         GridFault::TooManyRows, "the file has more than 100 rows"},
        {"a row of a hundred thousand cells",
         testsupport::craftedGridFile(
             "job", 3, "{\"cells\":[" + QByteArray("\"\",").repeated(100000) + "\"\"]}", 1),
         GridFault::OverLimit, "the file holds more values than 100 rows of 3 columns"},
        {"containers inside a row", testsupport::craftedGridFile("job", 3, nestedRow, 1),
         GridFault::OverLimit, "the file holds more values than 100 rows of 3 columns"},
        {"a cell longer than its kind",
         testsupport::craftedGridFile("job", 3, "{\"cells\":[\"" + QByteArray(101, 'x') + "\"]}",
                                      1),
         GridFault::OverLimit, "a cell of the file is longer than 100 characters"},
        {"larger than its kind",
         testsupport::craftedGridFile("job", 3, fullRow, 1) + QByteArray(1 << 20, ' '),
         GridFault::OverLimit, "the file is larger than 1.0 MB"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        const auto result = core::GridFile::load(path, kJob);
        EXPECT_EQ(result.status, core::GridLoadStatus::Damaged);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(result.error, c.error);
        // A refused file never hands back part of its rows.
        EXPECT_TRUE(result.data.rows.isEmpty());
    }

    // A file that fills its kind to every bound loads.
    writeBytes(path, testsupport::craftedGridFile("job", 3, fullRow, 100));
    const auto full = core::GridFile::load(path, kJob);
    ASSERT_EQ(full.status, core::GridLoadStatus::Loaded) << full.error.toStdString();
    EXPECT_EQ(full.data.rows.size(), 100);
}

// A file of a few hundred kilobytes that a reader padding every row to the file's own column
// count would turn into gigabytes: the disc records, read at every start, refuse it at once.
TEST(GridFile, AmplifyingRecordFilesAreRefusedInBoundedMemoryAndTime) {
    // The real kind of the disc records, so its own bounds are used.
    const core::GridKind& kind = core::DiscRecords::fileKind();
    // With padding to the file's width, 100000 rows of 1000 columns would be 100 million cells
    // from a few hundred kilobytes of "{}"; the third file keeps the kind's width but has a
    // million rows.
    const QByteArray files[] = {
        testsupport::craftedGridFile(kind.name, 1000, "{}", 100000),
        testsupport::craftedGridFile(kind.name, 1000, "{}", kind.maxRows),
        testsupport::craftedGridFile(kind.name, kind.columns, "{}", 1000000),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DiscLog.dat"));
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.left(80).toStdString());
        writeBytes(path, bytes);
        // 128 MiB and 20 seconds are the limits; the status is returned as an int and comes back
        // as the run's exit code.
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&] { return static_cast<int>(core::GridFile::load(path, kind).status); },
            std::size_t(128) << 20, std::chrono::seconds(20));
        EXPECT_FALSE(run.overMemory);
        EXPECT_FALSE(run.overTime);
        // Asserted before exitCode is read, since a run that did not finish has no status to
        // compare.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, static_cast<int>(core::GridLoadStatus::Damaged));
    }
}

TEST(GridFile, FailedSaveLeavesTheOldFileAndSetAsideKeepsItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    ASSERT_TRUE(core::GridFile::save(path, sampleGrid()));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    core::GridData tooWide = sampleGrid();
    // A fourth cell in a three-column grid makes save refuse the grid.
    tooWide.rows[1].cells.append(QStringLiteral("extra"));
    EXPECT_FALSE(core::GridFile::save(path, tooWide));
    // A folder in the way makes the rename step fail.
    EXPECT_FALSE(core::GridFile::save(dir.path(), sampleGrid()));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Neither failed save touched the existing file: its bytes match the ones read before.
    EXPECT_EQ(original.readAll(), before);
    original.close();

    // setAside moves the file away and returns its new path, empty on failure; afterwards the old
    // path is free and the moved file keeps the same bytes.
    const QString aside = core::GridFile::setAside(path);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QFile moved(aside);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), before);
}

} // namespace
