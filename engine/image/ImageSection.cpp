/*
 * Gives SectorSection its write(): one writeSector() call per whole 2048-byte sector of out, never
 * failing.
 */
#include "engine/image/ImageSection.h"

#include "engine/image/ByteFields.h"

namespace dw {

bool SectorSection::write(std::span<std::uint8_t> out) {
    for (std::size_t at = 0; at + bytes::kSectorBytes <= out.size(); at += bytes::kSectorBytes)
        writeSector(out.data() + at);
    return true;
}

} // namespace dw
