/*
 * Lays out and fills an action page's output grid: the column specs depend on whether the page is
 * Erase, and the rows sit in packed text rows of the eight record cells, with grid row r held at
 * index r - 1 below the caption row.
 */
#include "core/records/OutputGrid.h"

namespace core {

GridColumn OutputGrid::column(int column) const {
    const bool erase = page_ == ActionPage::Erase;
    GridColumn spec;
    spec.caption = DiscRecord::captions().value(column);
    switch (column) {
    case 0:
        // The braced assignment fills caption, alignment, width and hidden in that order; fields
        // left out take GridColumn's starting values.
        spec = {spec.caption, ColumnAlign::Centre, 6};
        break;
    case 1:
        spec = {spec.caption, ColumnAlign::Centre, 6, true};
        break;
    case 2:
        spec.widthChars = 21;
        break;
    case 3:
        // On the erase page the action column shows, left-aligned and 14 wide; on the other pages
        // it is hidden.
        spec.align = erase ? ColumnAlign::Left : ColumnAlign::Centre;
        spec.widthChars = erase ? 14 : 13;
        spec.hidden = !erase;
        break;
    case 4:
        spec.widthChars = 37;
        spec.hidden = true;
        break;
    case 5:
        spec.widthChars = erase ? 12 : 15;
        spec.hidden = erase;
        break;
    case 6:
        spec.widthChars = erase ? 20 : 19;
        break;
    case 7:
        spec.widthChars = erase ? 62 : 68;
        break;
    default: // the two columns without caption
        spec.hidden = true;
        break;
    }
    return spec;
}

int OutputGrid::append(const DiscRecord& record) {
    // The row count before the insert becomes the new record's row.
    const int row = rows();
    beginInsertRows(row, row);
    rows_.append({record.drive, record.discNumber, record.outputTime, record.action,
                  record.backupJob, record.labelId, record.discType, record.note});
    endInsertRows(row, row);
    return row;
}

DiscRecord OutputGrid::record(int row) const {
    DiscRecord result;
    // A row outside 1 to dataRows(), the caption row included, gives a record with every field
    // empty.
    if (row < 1 || row > dataRows())
        return result;
    for (int column = 0; column < DiscRecord::kColumns; ++column)
        result.setCell(column, rows_.cell(static_cast<std::size_t>(row - 1), column));
    return result;
}

void OutputGrid::clear() {
    beginReset();
    rows_.clear();
    endReset();
}

QString OutputGrid::dataText(int row, int column) const {
    // Columns 8 and 9 have no stored cells and always read "".
    if (column >= DiscRecord::kColumns)
        return {};
    return rows_.cell(static_cast<std::size_t>(row - 1), column);
}

} // namespace core
