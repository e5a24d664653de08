#pragma once
// Whether a session carries a UDF volume beside its ISO 9660 one (a UDF bridge disc): a
// volume recognition sequence with an NSR02 or NSR03 descriptor from sector 16 of the session
// on, or an anchor volume descriptor pointer at its sector 256.

#include "discfs/SectorSource.h"

#include <cstdint>
#include <span>

namespace discfs {

bool carriesUdfVolume(SectorSource& source, std::uint32_t sessionStart);

// True for a sector holding a UDF descriptor tag with identifier `tagId`, descriptor version
// 2 or 3 and a correct tag checksum (ECMA-167 3/7.2).
bool isUdfTag(std::span<const std::uint8_t> sector, std::uint16_t tagId);

} // namespace discfs
