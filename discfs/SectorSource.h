#pragma once
// Where the reader takes a disc's 2048-byte sectors from: an image file, an emulated drive's
// medium or a CD/DVD device. A source stands for one disc as it was when it was opened.

#include "discfs/DiscResult.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace discfs {

inline constexpr std::size_t kSectorSize = 2048;

class SectorSource {
public:
    virtual ~SectorSource() = default;

    // Fills `out`, a whole number of sectors, from sector `lba` on.
    virtual DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) = 0;

    // The sector where the disc's last session begins (0 on a single-session disc).
    virtual std::uint32_t lastSessionStart() const = 0;

    // One past the last sector that can be read, when the source knows it.
    virtual std::optional<std::uint32_t> sectorLimit() const = 0;

    // False once the disc was taken out, changed or written to since the source was opened:
    // what was read from it may no longer be what the disc holds.
    virtual bool isCurrent() = 0;
};

} // namespace discfs
