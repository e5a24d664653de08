#pragma once
// A section composed in memory when the image is set up (the system area with the volume
// descriptors, the boot catalog): small and fixed in size.

#include "engine/image/ImageSection.h"

#include <cstdint>
#include <vector>

namespace dw {

class BufferSection : public ImageSection {
public:
    explicit BufferSection(std::uint32_t sectors);

    // The bytes of sector `sector` of this section, to be filled before streaming.
    std::uint8_t* sector(std::uint32_t sector) { return bytes_.data() + sector * 2048u; }

    bool write(std::span<std::uint8_t> out) override;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace dw
