#pragma once
// A section whose sectors a function writes one by one from their image sector number: zero
// fills, the UDF volume structures, the zero tail with the closing anchor.

#include "engine/image/ImageSection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace dw {

class GeneratedSection : public SectorSection {
public:
    using SectorWriter = std::function<void(std::uint32_t sector, std::uint8_t* out)>;

    GeneratedSection(std::uint32_t firstSector, std::uint64_t sectors, SectorWriter writer);

    // A section of zero sectors.
    static std::unique_ptr<GeneratedSection> zeros(std::uint32_t firstSector,
                                                   std::uint64_t sectors);

protected:
    void writeSector(std::uint8_t* out) override;

private:
    std::uint32_t next_;
    SectorWriter writer_;
};

} // namespace dw
