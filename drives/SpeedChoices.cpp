/*
 * Builds the speed lists and maps a fixed position back to its multiple.
 */
#include "drives/SpeedChoices.h"

namespace drives {

namespace {

int topMultiple(SpeedKind kind) {
    return kind == SpeedKind::Dvd ? 20 : 52;
}

} // namespace

QStringList speedListEntries(SpeedKind kind) {
    QStringList entries{QStringLiteral("Max."), QStringLiteral("High"), QStringLiteral("Medium"),
                        QStringLiteral("Low")};
    for (int multiple = topMultiple(kind); multiple >= 2; multiple -= 2)
        entries << QString::number(multiple) + u'x';
    return entries;
}

int fixedSpeedMultiple(SpeedKind kind, int index) {
    // Meant for positions from 4 on: DVD 13 gives 20 - 2 * 9 = 2, CD 29 gives 52 - 2 * 25 = 2.
    return topMultiple(kind) - 2 * (index - kFirstFixedSpeed);
}

} // namespace drives
