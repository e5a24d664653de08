/*
 * Converts UTC seconds to local calendar fields using the offset in force at that moment, reads
 * the zone's standard offset, and reads the system clock as whole UTC seconds.
 */
#include "engine/layout/EntryTime.h"

#include <chrono>
#include <ctime>

namespace dw {

CalendarTime localCalendarTime(std::int64_t utcSeconds) {
    const auto seconds = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    CalendarTime out;
    // A time localtime_r cannot convert yields the default fields, 1970-01-01 00:00:00 with offset
    // zero.
    if (localtime_r(&seconds, &local) == nullptr)
        return out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    // tm_gmtoff includes daylight saving; for example 19800 s / 900 gives 22.
    out.utcOffsetQuarterHours = static_cast<int>(local.tm_gmtoff / (15 * 60));
    return out;
}

std::int8_t standardTimeZoneOffset() {
    tzset();
    const long minutesEast = -::timezone / 60; // `timezone` counts seconds west of UTC
    return static_cast<std::int8_t>(minutesEast / 15);
}

std::int64_t currentUtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace dw
