#pragma once
// Times of layout entries: kept in UTC; converted to local calendar time with the UTC offset
// that applies at that moment (daylight saving included) when an image records them.

#include <cstdint>

namespace dw {

struct CalendarTime {
    int year = 1970; // full year
    int month = 1;   // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetQuarterHours = 0; // east of UTC positive
};

// Local calendar time of `utcSeconds` in the process's time zone.
CalendarTime localCalendarTime(std::int64_t utcSeconds);

// The time zone's standard offset (daylight saving ignored) in units of 15 minutes, east positive,
// truncated toward zero.
std::int8_t standardTimeZoneOffset();

std::int64_t currentUtcSeconds();

} // namespace dw
