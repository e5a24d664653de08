#pragma once
// Reads single 2048-byte sectors of a disc: the session import takes its directories from it.

#include <cstdint>
#include <span>

namespace dw {

class SectorReader {
public:
    static constexpr std::size_t kSectorBytes = 2048;

    virtual ~SectorReader() = default;
    // Reads sector `sector` into `out` (2048 bytes); false when it cannot be read.
    virtual bool read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) = 0;
};

} // namespace dw
