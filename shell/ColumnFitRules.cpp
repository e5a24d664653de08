/*
 * Applies the contents grid's one-time widening rule to the widths passed in, changing them in
 * place.
 */
#include "shell/ColumnFitRules.h"

namespace shell {

namespace {

constexpr double kNarrowName = 3200;
constexpr double kWideContentsGrid = 13200;
constexpr double kFittedName = 4200;
constexpr double kWidening = 120;

} // namespace

bool fitContentsColumns(ContentsColumnWidths& columns, double gridWidth) {
    // Example: a name column of 3000 in a 14000 grid becomes 4200, and size and type each gain
    // 120.
    if (columns.name >= kNarrowName || gridWidth <= kWideContentsGrid)
        return false;
    columns.name = kFittedName;
    columns.size += kWidening;
    columns.type += kWidening;
    return true;
}

} // namespace shell
