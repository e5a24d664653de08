/*
 * Maps each restore error record's fields to the five grid columns. New errors are appended with
 * an empty disc number, and the current cell moves onto each one.
 */
#include "core/grids/RestoreErrorGrid.h"

namespace core {

QString RestoreErrorRow::cell(int column) const {
    switch (column) {
    case 0:
        return drive;
    case 1:
        return discNumber;
    case 2:
        return labelId;
    case 3:
        return errorNote;
    case 4:
        return filePath;
    default:
        return {};
    }
}

GridColumn RestoreErrorGrid::column(int column) const {
    switch (column) {
    case 0:
        return {QStringLiteral("Drive"), ColumnAlign::Centre, 6};
    case 1:
        // The Disc# column is hidden. column() answers File Path for any index of 4 or more.
        return {QStringLiteral("Disc#"), ColumnAlign::Centre, 6, true};
    case 2:
        return {QStringLiteral("Label ID"), ColumnAlign::Left, 15};
    case 3:
        return {QStringLiteral("Error  Note"), ColumnAlign::Left, 32};
    default:
        return {QStringLiteral("File Path"), ColumnAlign::Left, 112};
    }
}

int RestoreErrorGrid::add(const QString& drive, const QString& label, const QString& note,
                          const QString& path) {
    // appendRow inserts at rows(): with 3 records, that is grid row 4.
    const int row = appendRow({drive, QString(), label, note, path});
    showCell(row, 0);
    return row;
}

} // namespace core
