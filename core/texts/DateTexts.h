#pragma once
// Dates and times as the records and printouts show them, in the display locale.

#include <QDateTime>
#include <QString>

namespace core {

// "hh:mm", a blank, and the date in the locale's short date format: the time of a disc
// record or a recent backup ("13:01 12/23/24").
QString recordTimeText(const QDateTime& moment);

// The date in the short date format, a blank, and the time in the long time format
// without a time zone: the system's general date ("12/23/24 1:01:05 PM").
QString generalDateText(const QDateTime& moment);

// A compact stamp "yyyymmddhhmmss" of a file as lists show it: the date in the short date
// format, a blank and the time in the short time format (no seconds), read from the
// stamp's digits; "" for a stamp that is not 14 digits of a valid moment.
QString fileDateText(const QString& stamp);

} // namespace core
