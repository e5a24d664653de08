/*
 * Holds sectors × 2048 zeroed bytes filled through sector() and hands them out in order from a
 * running offset on each write.
 */
#include "engine/image/BufferSection.h"

#include <cstring>

namespace dw {

BufferSection::BufferSection(std::uint32_t sectors)
    : ImageSection(sectors), bytes_(std::size_t{sectors} * 2048, 0) {}

bool BufferSection::write(std::span<std::uint8_t> out) {
    std::memcpy(out.data(), bytes_.data() + offset_, out.size());
    offset_ += out.size();
    return true;
}

} // namespace dw
