#pragma once
// Byte counts as text, in the display locale's digit grouping and decimal sign.

#include <QString>

#include <cstdint>

namespace core {

// The text of a byte count: kilobytes rounded up ("0 KB", "1 KB" up to 1,024 bytes,
// "1,235 KB"); with useUnits, counts from 1,024^2 bytes in megabytes and from 1,024^3
// in gigabytes with one decimal rounded half away from zero ("1.2 MB", "4.4 GB"),
// a count that rounds to 1,024.0 MB being written "1.0 GB". A count of 0 or less is "0 KB".
QString formatByteSize(bool useUnits, std::int64_t bytes);

// A whole number in the installed locale's digit grouping ("8,400"), as "###,###,##0" gives it.
QString formatGroupedNumber(std::int64_t value);

// A 64-bit count delivered as two 32-bit halves, each read as unsigned.
double unsignedFrom32Pair(std::int32_t high, std::int32_t low);

} // namespace core
