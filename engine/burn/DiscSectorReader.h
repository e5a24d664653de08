#pragma once
// Sectors of the disc in the selected recorder, read one at a time with READ (10).

#include "engine/burn/SectorReader.h"

namespace dw {

class DriveDevice;

class DiscSectorReader : public SectorReader {
public:
    explicit DiscSectorReader(DriveDevice& device) : device_(device) {}

    bool read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) override;

private:
    DriveDevice& device_;
};

} // namespace dw
