/*
 * Answers cell texts and keeps the current cell in step with row changes. Subclasses bracket each
 * insert, remove or reset with the begin and end calls, which emit the view signals and move
 * currentRow_.
 */
#include "core/grids/TextGrid.h"

#include <algorithm>

namespace core {

QString TextGrid::text(int row, int column) const {
    if (column < 0 || column >= columnCount() || row < 0 || row > dataRows())
        return {};
    return row == 0 ? this->column(column).caption : dataText(row, column);
}

bool TextGrid::isRowHidden(int /*row*/) const {
    return false;
}

CellStyle TextGrid::cellStyle(int /*row*/, int /*column*/) const {
    return {};
}

bool TextGrid::setCurrentCell(int row, int column) {
    if (row < 0 || row > dataRows() || column < 0 || column >= columnCount() ||
        !acceptsCurrentColumn(column))
        return false;
    // setCurrentCell emits only on a real move and never scrolls. showCell emits every time and
    // asks for scrolling.
    if (row != currentRow_ || column != currentColumn_)
        moveCurrent(row, column, false);
    return true;
}

void TextGrid::showCell(int row, int column) {
    if (row < 0 || row > dataRows() || column < 0 || column >= columnCount() ||
        !acceptsCurrentColumn(column))
        return;
    moveCurrent(row, column, true);
}

void TextGrid::moveCurrent(int row, int column, bool scroll) {
    currentRow_ = row;
    currentColumn_ = column;
    emit currentCellChanged(row, column, scroll);
}

void TextGrid::beginInsertRows(int first, int last) {
    emit rowsAboutToBeInserted(first, last);
}

void TextGrid::endInsertRows(int first, int last) {
    // With the current row at 5, inserting rows 3..4 makes it 7. Row 0 (no current row) never
    // moves.
    if (currentRow_ >= first)
        currentRow_ += last - first + 1;
    emit rowsInserted(first, last);
}

void TextGrid::beginRemoveRows(int first, int last) {
    emit rowsAboutToBeRemoved(first, last);
}

void TextGrid::endRemoveRows(int first, int last) {
    // When rows 3..5 are removed, a current row 8 becomes 5. A current row 4 becomes 3, or the new
    // last row, or 0 when no records remain.
    const int before = currentRow_;
    if (currentRow_ > last)
        currentRow_ -= last - first + 1;
    else if (currentRow_ >= first) // the current row went: the row now in its place
        currentRow_ = std::min(first, dataRows());
    emit rowsRemoved(first, last);
    if (currentRow_ != before)
        emit currentCellChanged(currentRow_, currentColumn_, false);
}

void TextGrid::beginReset() {
    emit aboutToReset();
}

void TextGrid::endReset() {
    // A reset leaves no current row and keeps the column, and it emits no currentCellChanged.
    currentRow_ = 0;
    emit resetDone();
}

} // namespace core
