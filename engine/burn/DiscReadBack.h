#pragma once
// The disc in the selected recorder as the verification reads it: READ (10), each read tried
// up to 20 times, 100 ms apart.

#include "engine/burn/WrittenImage.h"

namespace dw {

class DriveDevice;

class DiscReadBack : public WrittenImage {
public:
    explicit DiscReadBack(DriveDevice& device) : device_(device) {}

    bool open() override { return true; }
    bool read(std::uint32_t sector, std::uint32_t sectors, std::size_t bytes,
              std::uint8_t* out) override;

private:
    DriveDevice& device_;
};

} // namespace dw
