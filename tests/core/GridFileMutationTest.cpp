// Bounded random mutation of grid files, the libFuzzer target's seeds: brackets, quotes, escapes,
// numbers and keys of the document are changed at random, and each result is loaded. The reader
// answers every one with a damaged file and its reason, or a grid of the expected kind within the
// kind's bounds: its exact column count in every row, no more rows than the kind holds, no cell
// longer than the kind allows, and known check states; never a crash (the sanitizers watch).
// Whatever it accepts is saved again and reads back the same.

#include "core/gridfile/GridFile.h"
#include "tests/core/FileBytes.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::CellCheck;
using core::GridData;
using core::GridFile;
using core::GridKind;
using core::GridLoadStatus;

// The kind the libFuzzer target reads its seeds as.
const GridKind kSeedKind{QStringLiteral("job"), 3, 64, 16384, 256};

// The kind of a sample grid: its own column count, a few rows more than it has, short cells.
GridKind kindOf(const GridData& grid) {
    return {grid.kind, grid.columns, static_cast<int>(grid.rows.size()) + 4, qint64(1) << 16, 40};
}

using coretest::writeBytes;

void expectWellFormed(const GridData& grid, const GridKind& kind, qsizetype fileBytes) {
    EXPECT_EQ(grid.kind, kind.name);
    EXPECT_EQ(grid.columns, kind.columns);
    EXPECT_TRUE(grid.hiddenColumns.isEmpty() || grid.hiddenColumns.size() == grid.columns);
    EXPECT_LE(grid.rows.size(), kind.maxRows);
    EXPECT_LE(grid.rows.size(), fileBytes) << "each row takes bytes of the file";
    for (const core::GridRow& row : grid.rows) {
        EXPECT_EQ(row.cells.size(), grid.columns);
        for (const QString& cell : row.cells)
            EXPECT_LE(cell.size(), kind.maxCellLength);
        EXPECT_TRUE(row.checks.isEmpty() || row.checks.size() == grid.columns);
        for (const CellCheck check : row.checks)
            EXPECT_TRUE(check == CellCheck::None || check == CellCheck::Checked ||
                        check == CellCheck::Unchecked || check == CellCheck::Partly);
    }
}

void expectSameGrid(const GridData& read, const GridData& written) {
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.columns, written.columns);
    EXPECT_EQ(read.hiddenColumns, written.hiddenColumns);
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (qsizetype i = 0; i < read.rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].cells, written.rows[i].cells) << "row " << i;
        EXPECT_EQ(read.rows[i].checks, written.rows[i].checks) << "row " << i;
        EXPECT_EQ(read.rows[i].hidden, written.rows[i].hidden) << "row " << i;
    }
}

void expectReadsBackAfterSaving(const GridData& grid, const GridKind& kind, const QString& path) {
    ASSERT_TRUE(GridFile::save(path, grid));
    const core::GridLoadResult reread = GridFile::load(path, kind);
    ASSERT_EQ(reread.status, GridLoadStatus::Loaded) << reread.error.toStdString();
    expectSameGrid(reread.data, grid);
}

// Loads mutations of `base` as a grid of `kind` (`iterations` in the normal run); the count of
// those loaded.
int runMutations(const std::string& base, const GridKind& kind, int iterations,
                 std::uint32_t seed) {
    testsupport::ByteMutator mutator(
        seed, {'{', '}', '[', ']', '"', ',', ':', '\\', '0', '5', '-', '\n', '\0', '\xff'},
        {"\\u0000", "\\ud800", "\\udc00\\ud800", "1e400", "-1", "2147483648", "1001", "null",
         "true", "[]", "{}", "\"cells\":", "\"checks\":[5,5,5],", "\"hidden\":true,",
         "[[[[[[[[[[[[[[[[[[[[", "\"columns\":1000,", "\xC3\xA9", "\xF0\x9F\x98\x80"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid"));
    const QString again = dir.filePath(QStringLiteral("again"));
    int loaded = 0;
    const int rounds = testsupport::mutationRounds(iterations);
    for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes = QByteArray::fromStdString(mutator.mutate(base));
        writeBytes(path, bytes);
        const core::GridLoadResult result = GridFile::load(path, kind);
        if (result.status == GridLoadStatus::Damaged) {
            EXPECT_FALSE(result.error.isEmpty());
            EXPECT_NE(result.fault, core::GridFault::None);
            EXPECT_TRUE(result.data.rows.isEmpty());
            continue;
        }
        EXPECT_EQ(result.status, GridLoadStatus::Loaded) << "the file exists";
        EXPECT_EQ(result.fault, core::GridFault::None);
        ++loaded;
        expectWellFormed(result.data, kind, bytes.size());
        expectReadsBackAfterSaving(result.data, kind, again);
    }
    return loaded;
}

// Each seed: a job grid with check states, hidden columns and a short row, and one of plain
// rows; mutated under the bounds of its own size.
TEST(GridFileMutation, SeedsKeepTheirBounds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed"));
    std::uint32_t seed = 20240711;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("core/fuzz/seeds/grid")) {
        SCOPED_TRACE(name);
        writeBytes(path, QByteArray::fromStdString(bytes));
        const core::GridLoadResult read = GridFile::load(path, kSeedKind);
        ASSERT_EQ(read.status, GridLoadStatus::Loaded) << "the seed is a grid";
        EXPECT_GT(runMutations(bytes, kindOf(read.data), 1250, seed++), 0)
            << "some changes keep the format";
    }
}

} // namespace
