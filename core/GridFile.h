#pragma once
// The one file format for grids that are stored whole (backup jobs, disc records,
// recent backups): every row and every column, hidden ones included, as text cells
// with a check state where the grid has check boxes.
//
// The file is a versioned JSON document written through QSaveFile (write, flush,
// fsync, rename), so a crash leaves either the old file or the new one. A file that
// cannot be parsed, or that belongs to another kind of grid, is reported as damaged
// and left untouched for the caller to set aside.

#include <QList>
#include <QString>

#include <optional>

namespace core {

// Check box state of a cell, as the grids show them.
enum class CellCheck { None = 0, Checked = 1, Unchecked = 2, Partly = 5 };

struct GridRow {
    QList<QString> cells;    // exactly GridData::columns entries
    QList<CellCheck> checks; // empty, or one entry per cell
    bool hidden = false;

    QString cell(int column) const { return column < cells.size() ? cells[column] : QString(); }
};

struct GridData {
    QString kind; // what the grid is, e.g. "job"; checked on load
    int columns = 0;
    QList<bool> hiddenColumns; // empty, or one entry per column
    QList<GridRow> rows;       // row 0 is the caption or metadata row, as each owner defines
};

enum class GridLoadStatus { Loaded, Missing, Damaged };

struct GridLoadResult {
    GridLoadStatus status = GridLoadStatus::Missing;
    GridData data;
    QString error; // why a file is damaged
};

class GridFile {
public:
    static constexpr int kFormatVersion = 1;

    // Writes the grid atomically; false when any step fails (the old file stays).
    static bool save(const QString& path, const GridData& grid);

    // Reads a grid of the expected kind. Rows with fewer cells than `columns` are
    // padded; more cells, an unknown version or another kind make the file damaged.
    static GridLoadResult load(const QString& path, const QString& expectedKind);

    // Renames a damaged file aside ("<name>.damaged-yyyymmddhhmmss"); the new name,
    // or "" when the rename failed.
    static QString setAside(const QString& path);
};

} // namespace core
