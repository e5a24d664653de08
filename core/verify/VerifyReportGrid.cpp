/*
 * Maps a report row to the grid's three columns, sets each column's caption, alignment and width,
 * decides "passed" from the result text, and hides or shows rows; hidePassedRows wraps its changes
 * in beginReset/endReset so attached views reload once.
 */
#include "core/verify/VerifyReportGrid.h"

namespace core {

QString VerifyReportRow::cell(int column) const {
    switch (column) {
    case 0:
        return fileName;
    case 1:
        return result;
    case 2:
        return sourcePath;
    default:
        return {};
    }
}

bool VerifyReportRow::passed() const {
    // The comparison ignores case, so "pass" or "Pass" also count as passed; any other text, such
    // as "Size error", does not.
    return result.toUpper() == QLatin1String("PASS");
}

GridColumn VerifyReportGrid::column(int column) const {
    switch (column) {
    case 0:
        return {QStringLiteral("File name on Disc"), ColumnAlign::Left, 80};
    case 1:
        return {QStringLiteral("Verify Result"), ColumnAlign::Left, 22};
    default:
        return {QStringLiteral("Backup Source Path"), ColumnAlign::Left, 148};
    }
}

bool VerifyReportGrid::isRowHidden(int row) const {
    // Row 0 and rows past dataRows() are never hidden, and the check on the range runs first so
    // this->row() is only reached for a data row.
    return row >= 1 && row <= dataRows() && this->row(row).hidden;
}

void VerifyReportGrid::hidePassedRows(bool hide) {
    beginReset();
    // Hiding only sets the flag on passed rows and never clears it on failed ones, while showing
    // clears it on every row.
    for (VerifyReportRow& row : rows_) {
        if (!hide)
            row.hidden = false;
        else if (row.passed())
            row.hidden = true;
    }
    endReset();
}

} // namespace core
