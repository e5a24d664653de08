/*
 * Converts a time_t to a local yyyymmddhhmmss number and turns such a number into its fixed
 * 14-digit text.
 */
#include "job/plan/Timestamp.h"

namespace job::timestamp {

std::uint64_t compact(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    const auto year = static_cast<std::uint64_t>(local.tm_year + 1900);
    // Years outside 1 to 9999 give 0, which keeps every stamp within 14 digits.
    if (year < 1 || year > 9999)
        return 0;
    std::uint64_t stamp = year;
    for (const int part :
         {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec})
        stamp = stamp * 100 + static_cast<std::uint64_t>(part);
    return stamp;
}

void appendText(std::string& out, std::uint64_t stamp) {
    if (stamp == 0)
        return;
    char digits[14];
    // Digits fill from the right, so the text is always 14 characters, with leading zeros for a
    // year below 1000.
    for (int i = 13; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + stamp % 10);
        stamp /= 10;
    }
    out.append(digits, sizeof digits);
}

std::string text(std::uint64_t stamp) {
    std::string out;
    appendText(out, stamp);
    return out;
}

} // namespace job::timestamp
