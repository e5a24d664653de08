#pragma once
// The part of a burn's set-up that talks to the drive, on the caller's thread: the write
// parameters, the quick format a DVD-RW gets before every burn, and the start address (the disc
// sector where the new image begins). Not used when an image file is written or read.

#include <cstdint>
#include <optional>

namespace dw {

class DriveDevice;

class DiscSetup {
public:
    // Prepares the disc of kind `kind` (MediaCode) and returns the start address: behind the
    // recorded volume on DVD+RW and DVD-RAM, else the next writable address of the last track
    // (the start of track 1 when that is unknown); `previousStart` when the drive tells none.
    // Nothing when the drive never became ready after the format (its answer is the error).
    static std::optional<std::uint32_t> prepare(DriveDevice& device, std::uint8_t kind,
                                                std::uint32_t previousStart);
};

} // namespace dw
