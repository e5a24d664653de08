// libFuzzer target of the grid-file reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is a grid file of the kind "job" with three columns and small bounds, so that the
// bounds are met often. Whatever the reader accepts stays within the kind's bounds (its column
// count in every row, its rows, its cell length) and saves to a file that reads back the same;
// a refusal names its fault and reason; anything else is a crash. Seeds are grid files the
// programs wrote (a job file, DiscLog.dat), or those of seeds/grid:
//   grid_file_fuzzer -max_len=20000 corpus tests/core/fuzz/seeds/grid

#include "tests/support/FuzzerOptions.h"

#include "tests/support/FuzzInput.h"

#include "core/gridfile/GridFile.h"

#include <cstdint>

namespace {

using fuzzsupport::require;

bool sameGrid(const core::GridData& a, const core::GridData& b) {
    if (a.kind != b.kind || a.columns != b.columns || a.hiddenColumns != b.hiddenColumns ||
        a.rows.size() != b.rows.size())
        return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i)
        if (a.rows[i].cells != b.rows[i].cells || a.rows[i].checks != b.rows[i].checks ||
            a.rows[i].hidden != b.rows[i].hidden)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::InputFile input;
    static const QString again = fuzzsupport::memoryFolder().filePath(QStringLiteral("again"));
    static const core::GridKind kind{QStringLiteral("job"), 3, 64, 16384, 256};
    const core::GridLoadResult result = core::GridFile::load(input.hold(data, size), kind);
    if (result.status != core::GridLoadStatus::Loaded) {
        require(result.status == core::GridLoadStatus::Damaged && !result.error.isEmpty() &&
                result.fault != core::GridFault::None);
        return 0;
    }
    const core::GridData& grid = result.data;
    require(grid.columns == kind.columns && grid.rows.size() <= kind.maxRows);
    for (const core::GridRow& row : grid.rows) {
        require(row.cells.size() == grid.columns &&
                (row.checks.isEmpty() || row.checks.size() == grid.columns));
        for (const QString& cell : row.cells)
            require(cell.size() <= kind.maxCellLength);
    }
    require(core::GridFile::save(again, grid));
    const core::GridLoadResult reread = core::GridFile::load(again, kind);
    require(reread.status == core::GridLoadStatus::Loaded && sameGrid(reread.data, grid));
    return 0;
}
