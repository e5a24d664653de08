#pragma once
// A TextGrid over a vector of row values, for the lists that keep their rows as records
// (disc records, recent backups, verify report, restore errors). A Row gives its cells
// through `QString cell(int column) const`.

#include "core/grids/TextGrid.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace core {

template <typename Row>
class RowGrid : public TextGrid {
public:
    using TextGrid::TextGrid;

    int dataRows() const override { return static_cast<int>(rows_.size()); }

    // Data row `row` (1-based, as the grid counts).
    const Row& row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }

protected:
    QString dataText(int row, int column) const override { return this->row(row).cell(column); }

    // Inserts at grid row `at` (1 = first data row); returns the row.
    int insertRow(int at, Row value) {
        beginInsertRows(at, at);
        rows_.insert(rows_.begin() + (at - 1), std::move(value));
        endInsertRows(at, at);
        return at;
    }

    int appendRow(Row value) { return insertRow(rows(), std::move(value)); }

    void removeRows(int first, int last) {
        if (first < 1 || last < first || last > dataRows())
            return;
        beginRemoveRows(first, last);
        rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
        endRemoveRows(first, last);
    }

    // Keeps the first `gridRows` rows, the caption row counted.
    void cutToRows(int gridRows) {
        if (gridRows < rows())
            removeRows(std::max(gridRows, 1), dataRows());
    }

    void replaceRows(std::vector<Row> rows) {
        beginReset();
        rows_ = std::move(rows);
        endReset();
    }

    // Changes rows in place and tells the views.
    template <typename Change>
    void changeRow(int row, Change&& change) {
        change(rows_[static_cast<std::size_t>(row - 1)]);
        emit rowsChanged(row, row);
    }

    std::vector<Row> rows_;
};

} // namespace core
