#pragma once
// What the selected recorder can read and write (CapabilityCode 1 to 22) and its speeds, as
// read from the capabilities page (2Ah), vendor page 30h and GET CONFIGURATION at selection.
// The flags of a device whose page cannot be read are those the last successful read left.

#include "engine/device/DriveCommands.h"

#include <array>
#include <cstdint>

namespace dw {

class DriveCapabilities {
public:
    // ReadCapabilities: 1, or 0 when page 2Ah cannot be read.
    int read(DriveCommands& commands);

    // 1 or 0 for the codes 1 to 22; 0 for every other code.
    int can(int code) const;
    // Any write bit in the kept page.
    bool isBurner() const { return page_[3] != 0; }
    // Page byte 4 bit 7 (set also when the vendor page 30h answered).
    bool bufferUnderrunProtection() const { return (page_[4] & 0x80) != 0; }

    std::uint16_t defaultMaxReadSpeed() const { return defaultMaxReadSpeed_; }
    std::uint16_t defaultMaxWriteSpeed() const { return defaultMaxWriteSpeed_; }
    std::uint16_t maxReadSpeed() const { return maxReadSpeed_; }
    std::uint16_t currentReadSpeed() const { return currentReadSpeed_; }
    std::uint16_t maxWriteSpeed() const { return maxWriteSpeed_; }
    std::uint16_t currentWriteSpeed() const { return currentWriteSpeed_; }
    std::uint16_t bufferSizeKiB() const;

    const std::array<std::uint8_t, 64>& page() const { return page_; }

private:
    bool copyPage(std::span<const std::uint8_t> data);

    std::array<std::uint8_t, 64> page_{};
    std::array<bool, 19> flags_{}; // codes 1 to 18
    std::uint16_t defaultMaxReadSpeed_ = 0;
    std::uint16_t defaultMaxWriteSpeed_ = 0;
    std::uint16_t maxReadSpeed_ = 0;
    std::uint16_t currentReadSpeed_ = 0;
    std::uint16_t maxWriteSpeed_ = 0;
    std::uint16_t currentWriteSpeed_ = 0;
};

} // namespace dw
