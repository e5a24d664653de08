#include "shell/ScheduleList.h"

namespace core {

GridColumn ScheduleList::column(int column) const {
    switch (column) {
    case 0:
        return {QStringLiteral("Next Backup Time"), ColumnAlign::Left, 20};
    case 1:
        return {QStringLiteral("Backup Job"), ColumnAlign::Left, 30};
    default:
        return {QStringLiteral("Repeat"), ColumnAlign::Left, 0};
    }
}

} // namespace core
