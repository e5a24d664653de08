#pragma once
// The restore tree: the rows of the loaded backup index, numbered from 1 as the grid
// counted them (row 0 is the caption row), with their check boxes and the selection
// totals. Views follow it through the signals; a build replaces the rows at once, a
// restore inserts and removes piece rows by position.

#include "restore/RestoreTreeRow.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace restore {

// The selection totals: kept exact by every selection command.
struct SelectionTotals {
    std::int32_t checkedRowCount = 0;   // checked rows, folders included; partly rows not
    std::int32_t selectedFileCount = 0; // checked rows with a size text
    std::int64_t selectedBytes = 0;     // their sizes
};

class RestoreTree : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Rows below the caption row.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool hasRows() const { return !rows_.empty(); }

    // Row r, 1 to rowCount().
    const RestoreTreeRow& row(int r) const { return rows_[static_cast<std::size_t>(r - 1)]; }
    RestoreTreeRow& row(int r) { return rows_[static_cast<std::size_t>(r - 1)]; }

    // The text of a cell as the grid shows it; row 0 gives the captions, a cell outside
    // the tree "".
    QString text(int r, int column) const;
    QString text(int r, TreeColumn column) const { return text(r, static_cast<int>(column)); }

    // The row's path as the backup index recorded it: the Origin Name when the name was
    // shortened on the disc, else the Name on Disc; folders and split files keep their
    // trailing "\".
    QString getRestoreRowPath(int r) const;

    SelectionTotals totals;
    std::int32_t treeRowCount = 0;     // rows the build added
    std::int16_t maxOutlineLevel = -1; // deepest outline level; -1 without rows

    // No rows, no totals.
    void clear();

    // The rows of a build, numbered as they stand; the totals and counts stay as they are.
    void setRows(std::vector<RestoreTreeRow> rows);

    // Rows inserted and removed; the row numbers that rows keep in their Parent and OwnRow
    // columns are those of the build. Each change is one pass over the rows, however many
    // places it touches: a restore puts piece rows below every ticked split file.
    struct RowBlock {
        int before = 0; // the row the block goes before, numbered as now; rowCount() + 1 appends
        std::vector<RestoreTreeRow> rows;
    };
    void insertRows(std::vector<RowBlock> blocks);
    void insertRows(int at, std::vector<RestoreTreeRow> rows);
    void removeRowsIf(const std::function<bool(const RestoreTreeRow&)>& remove);
    void removeRows(int first, int count);

    // After a selection command changed check boxes of rows first to last.
    void notifyChecksChanged(int first, int last);

signals:
    void aboutToReset();
    void resetDone();
    void rowsAboutToMove();
    // Rows were inserted or removed: the row that was row r is now row movedTo[r], 0 when it
    // was removed (entry 0 is not used).
    void rowsMoved(const std::vector<int>& movedTo);
    void checksChanged(int first, int last);

private:
    // Removes the rows r for which remove(r) is true.
    void removeRowsWhere(const std::function<bool(int r)>& remove);

    std::vector<RestoreTreeRow> rows_;
};

// The captions of the tree's columns; hidden columns have none.
QString treeColumnCaption(int column);

} // namespace restore
