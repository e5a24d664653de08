#pragma once
// One command as the builders make it: its CDB, data direction and length, and its own
// time-out (long for the commands that may run for minutes without IMMED).

#include "engine/device/Cdb.h"
#include "engine/device/Transport.h"

#include <chrono>
#include <cstdint>

namespace dw {

inline constexpr std::chrono::milliseconds kStandardTimeout{120'000};
inline constexpr std::chrono::milliseconds kLongTimeout{30 * 60'000};

struct ScsiCommand {
    Cdb cdb;
    DataDirection direction = DataDirection::None;
    std::uint32_t dataLength = 0;
    std::chrono::milliseconds timeout = kStandardTimeout;
};

} // namespace dw
