/*
 * Produces a section's sectors by calling a writer with each successive image sector number,
 * starting at firstSector. next_ advances once per sector, so sectors must be requested in order.
 */
#include "engine/image/GeneratedSection.h"

#include <cstring>
#include <memory>

namespace dw {

GeneratedSection::GeneratedSection(std::uint32_t firstSector, std::uint64_t sectors,
                                   SectorWriter writer)
    : SectorSection(sectors), next_(firstSector), writer_(std::move(writer)) {}

std::unique_ptr<GeneratedSection> GeneratedSection::zeros(std::uint32_t firstSector,
                                                          std::uint64_t sectors) {
    return std::make_unique<GeneratedSection>(
        firstSector, sectors, [](std::uint32_t, std::uint8_t* out) { std::memset(out, 0, 2048); });
}

void GeneratedSection::writeSector(std::uint8_t* out) {
    // The post-increment passes the current sector number and readies the next one.
    writer_(next_++, out);
}

} // namespace dw
