/*
 * Gives the schedule list's three left-aligned column captions; column 2 and any higher index fall
 * to the default case, "Repeat".
 */
#include "shell/ScheduleList.h"

namespace shell {

core::GridColumn ScheduleList::column(int column) const {
    switch (column) {
    case 0:
        return {QStringLiteral("Next Backup Time"), core::ColumnAlign::Left, 20};
    case 1:
        return {QStringLiteral("Backup Job"), core::ColumnAlign::Left, 30};
    default:
        return {QStringLiteral("Repeat"), core::ColumnAlign::Left, 0};
    }
}

} // namespace shell
