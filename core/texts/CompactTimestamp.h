#pragma once
// Compact time stamps "yyyymmddhhmmss" (14 digits, hours 00 to 23), the form dates
// take in the job, the plan and the backup index.

#include <QDateTime>
#include <QString>

#include <optional>

namespace core {

// Characters 5-6, 7-8 and 1-4 joined by "/", a blank, then 9-10, 11-12 and 13-14
// joined by ":": month/day/year hours:minutes:seconds, taken by position without
// validation.
QString formatCompactTimestamp(const QString& stamp);

// The local date and time of a stamp, read from its digits; nothing when it is not
// 14 digits of a valid moment. Use this, never a re-read of a formatted date text,
// where a stamp must become a date.
std::optional<QDateTime> parseCompactTimestamp(const QString& stamp);

// The stamp of a local date and time.
QString toCompactTimestamp(const QDateTime& moment);

} // namespace core
