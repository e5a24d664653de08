/*
 * Reads one disc sector per call with READ (10); true on success.
 */
#include "engine/burn/DiscSectorReader.h"

#include "engine/device/DriveDevice.h"

namespace dw {

bool DiscSectorReader::read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) {
    return device_.commands().read10(sector, 1, out) != 0;
}

} // namespace dw
