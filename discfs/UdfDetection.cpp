/*
 * Decides whether a session holds a UDF volume with two tests. The first walks the volume
 * recognition sequence from the session's sector 16. The second checks the descriptor tag at its
 * sector 256 with isUdfTag. The walk stops at the first sector whose five-byte identifier is not a
 * known recognition identifier. It counts an NSR02 or NSR03 only between a BEA01 and the next
 * TEA01.
 */
#include "UdfDetection.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace discfs {

namespace {

constexpr std::uint32_t kFirstDescriptor = 16;
// The ISO 9660 set and the UDF sequence together; real discs use well under this.
constexpr std::uint32_t kMaxRecognitionSectors = 64;
constexpr std::uint32_t kAnchorSector = 256;
constexpr std::uint16_t kAnchorTag = 2;

std::string_view identifierOf(std::span<const std::uint8_t> sector) {
    return {reinterpret_cast<const char*>(sector.data() + 1), 5};
}

bool isRecognitionDescriptor(std::string_view id) {
    return id == "CD001" || id == "BEA01" || id == "NSR02" || id == "NSR03" || id == "TEA01" ||
           id == "BOOT2" || id == "CDW02";
}

bool hasNsrDescriptor(SectorSource& source, std::uint32_t sessionStart) {
    std::vector<std::uint8_t> sector(kSectorSize);
    bool extendedArea = false;
    // The bound ends the walk even when every sector carries a recognition identifier.
    for (std::uint32_t i = 0; i < kMaxRecognitionSectors; ++i) {
        // A failed read counts as no descriptor found rather than as an error.
        if (!source.read(sessionStart + kFirstDescriptor + i, sector))
            return false;
        const std::string_view id = identifierOf(sector);
        if (!isRecognitionDescriptor(id))
            return false;
        if (id == "BEA01")
            extendedArea = true;
        else if (id == "TEA01")
            extendedArea = false;
        else if (extendedArea && (id == "NSR02" || id == "NSR03"))
            return true;
    }
    return false;
}

bool hasAnchor(SectorSource& source, std::uint32_t sessionStart) {
    std::vector<std::uint8_t> sector(kSectorSize);
    return source.read(sessionStart + kAnchorSector, sector) && isUdfTag(sector, kAnchorTag);
}

} // namespace

bool isUdfTag(std::span<const std::uint8_t> sector, std::uint16_t tagId) {
    if (sector.size() < 16)
        return false;
    if ((sector[0] | (sector[1] << 8)) != tagId)
        return false;
    const int version = sector[2] | (sector[3] << 8);
    if (version != 2 && version != 3)
        return false;
    // The checksum is the byte sum modulo 256 of tag bytes 0 to 15, leaving out byte 4, which
    // holds the checksum itself.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 4)
            sum = static_cast<std::uint8_t>(sum + sector[i]);
    return sum == sector[4];
}

bool carriesUdfVolume(SectorSource& source, std::uint32_t sessionStart) {
    return hasNsrDescriptor(source, sessionStart) || hasAnchor(source, sessionStart);
}

} // namespace discfs
