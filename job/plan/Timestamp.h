#pragma once
// Compact time stamps "yyyymmddhhmmss" (local time), held as numbers in plan rows.

#include <cstdint>
#include <ctime>
#include <string>

namespace job::timestamp {

// Local time of `t` as the number yyyymmddhhmmss (0 when the time cannot be converted).
std::uint64_t compact(std::time_t t);

// The 14 digits of a compact stamp; "" for 0.
std::string text(std::uint64_t stamp);

// Appends the 14 digits of a compact stamp to `out`; nothing for 0.
void appendText(std::string& out, std::uint64_t stamp);

} // namespace job::timestamp
