/*
 * Reads sectors back from the disc with READ (10), retrying a refused read after a 100 ms sleep.
 */
#include "engine/burn/DiscReadBack.h"

#include "engine/device/DriveDevice.h"

#include <chrono>

namespace dw {

namespace {
constexpr int kAttempts = 20;
} // namespace

bool DiscReadBack::read(std::uint32_t sector, std::uint32_t sectors, std::size_t /*bytes*/,
                        std::uint8_t* out) {
    // The buffer is sized from the sector count; the byte count is not used.
    const std::span<std::uint8_t> buffer(out, std::size_t{sectors} * 2048);
    for (int attempt = 1;; ++attempt) {
        if (device_.commands().read10(sector, static_cast<std::uint16_t>(sectors), buffer))
            return true;
        if (attempt == kAttempts)
            return false;
        device_.clock().sleepFor(std::chrono::milliseconds(100));
    }
}

} // namespace dw
