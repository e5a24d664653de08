/*
 * Applies the column-widening rules to the widths the caller passes in and reports whether
 * anything changed. The constants are the rules' thresholds and widths in twips.
 */
#include "core/shell/ColumnFitRules.h"

#include <cmath>

namespace core {

namespace {

constexpr double kNarrowName = 3200;
constexpr double kWideContentsGrid = 13200;
constexpr double kFittedName = 4200;
constexpr double kWidening = 120;
constexpr double kWideRestoreTree = 9600;
constexpr double kRestoreTreeMargin = 450;

} // namespace

bool FitContentsColumns(ContentsColumnWidths& columns, double gridWidth) {
    if (columns.name >= kNarrowName || gridWidth <= kWideContentsGrid)
        return false;
    columns.name = kFittedName;
    columns.size += kWidening;
    columns.type += kWidening;
    return true;
}

bool FitRestoreColumns(RestoreColumnWidths& columns, double gridWidth) {
    if (gridWidth <= kWideRestoreTree)
        return false;
    double others = 0;
    // Starts at 1, so column 0's own width is not counted.
    for (std::size_t column = 1; column < columns.size(); ++column)
        others += columns[column];
    // Example: a 10000-wide tree whose columns 1 to 5 add up to 5000 gives column 0 a width of
    // 10000 − 5000 − 450 = 4550.
    const double first = std::round(gridWidth - others - kRestoreTreeMargin);
    if (first > 0)
        columns[0] = first;
    columns[3] += kWidening;
    return true;
}

} // namespace core
