#pragma once
// What the engine makes of a sense code: its text and whether a command that got it is retried,
// resent after reopening the device, passed over or failed. One table for every transport.

#include "engine/device/SenseData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

enum class SenseAction {
    GoOn,            // nothing went wrong that matters
    Retry,           // the device is busy becoming ready or finishing an operation
    ReopenAndResend, // the medium may have changed: reopen the device and resend once
    Fail,
};

struct SenseEntry {
    std::uint8_t key;
    std::int16_t asc;  // -1: any
    std::int16_t ascq; // -1: any
    std::string_view text;
    SenseAction action;
};

// The most specific entry for the codes (a key-only entry when nothing else matches).
const SenseEntry& lookupSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);
inline const SenseEntry& lookupSense(const SenseData& sense) {
    return lookupSense(sense.key(), sense.asc(), sense.ascq());
}

// "[K AS AQ] TEXT", for diagnostics.
std::string describeSense(const SenseData& sense);

} // namespace dw
