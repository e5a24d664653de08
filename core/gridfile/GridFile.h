#pragma once
// The one file format for grids that are stored whole (backup jobs, disc records,
// recent backups): every row and every column, hidden ones included, as text cells
// with a check state where the grid has check boxes.
//
// The file is a versioned JSON document written through QSaveFile (write, flush,
// fsync, rename), so a crash leaves either the old file or the new one. A file that
// cannot be parsed, that belongs to another kind of grid or that goes beyond what its
// kind can hold is reported as damaged and left untouched for the caller to set aside.
// Each kind has a fixed column count and bounds on rows, bytes and cell length; the size
// and the number of rows and values are checked before the document is built, so that no
// file makes the reader use much more memory than a full grid of its kind would.

#include <QList>
#include <QString>

#include <optional>

namespace core {

// Check box state of a cell, as the grids show them.
enum class CellCheck { None = 0, Checked = 1, Unchecked = 2, Partly = 5 };

// What one kind of grid file holds; each owner gives its own.
struct GridKind {
    QString name;    // e.g. "job"; stored in the file and checked on load
    int columns = 0; // every file of the kind has exactly this many
    int maxRows = 0; // the caption or metadata row included
    qint64 maxBytes = 0;
    int maxCellLength = 0; // characters of one cell's text
};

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

// Why a file is damaged.
enum class GridFault {
    None,
    Unreadable,  // not a regular file, or it cannot be read
    TooManyRows, // more rows than the kind holds
    OverLimit,   // more bytes, columns, values or a longer cell than the kind holds
    Malformed,   // not a grid file of the kind
};

struct GridLoadResult {
    GridLoadStatus status = GridLoadStatus::Missing;
    GridData data;
    GridFault fault = GridFault::None;
    QString error; // why a file is damaged, e.g. "the file has more than 201 rows"
};

class GridFile {
public:
    static constexpr int kFormatVersion = 1;

    // Writes the grid atomically; false when any step fails (the old file stays).
    static bool save(const QString& path, const GridData& grid);

    // Reads a grid of the expected kind. Rows with fewer cells than the kind's columns are
    // padded; more cells, an unknown version, another kind or anything beyond the kind's
    // bounds make the file damaged.
    static GridLoadResult load(const QString& path, const GridKind& kind);

    // Renames a damaged file aside ("<name>.damaged-yyyymmddhhmmss"); the new name,
    // or "" when the rename failed.
    static QString setAside(const QString& path);
};

} // namespace core
