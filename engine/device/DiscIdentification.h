#pragma once
// What disc the selected recorder holds: its kind (MediaCode), whether it can be written or
// erased, its sessions, capacity and free sectors, and the size of the ISO 9660 volume recorded
// at its start. Every query answers 0 (or its stated fallback) when its commands fail; the
// failed commands leave their sense in the device's pending error.

#include "engine/device/DriveCapabilities.h"
#include "engine/device/DriveCommands.h"

#include <cstdint>

namespace dw {

class DiscIdentification {
public:
    DiscIdentification(DriveCommands& commands, const DriveCapabilities& capabilities);

    std::uint8_t detectMediaType();
    int erasable();
    int writable();
    std::uint8_t sessionsOnDisc();
    std::int32_t totalBlocks();
    std::int32_t freeBlocks();
    std::uint32_t readVolumeSize();
    std::uint8_t lastTrackInLastSession();
    // The formatted capacity from READ FORMAT CAPACITIES; 0 when the command fails.
    std::uint32_t formatCapacity();

private:
    int setWriteParameters(int testWrite, int burnProof, std::uint8_t mediaCode);

    DriveCommands& commands_;
    const DriveCapabilities& capabilities_;
};

} // namespace dw
