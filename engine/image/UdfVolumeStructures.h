#pragma once
// The UDF volume structures of the header area (recognition sequence, both volume descriptor
// sequences, integrity sequence, anchor, file set) and the closing anchor.

#include "engine/image/UdfPlan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

class UdfVolumeStructures {
public:
    // `base` is the disc sector where the image starts; `volumeId` the UTF-16 volume identifier.
    UdfVolumeStructures(const UdfPlan& plan, std::uint32_t base, std::u16string_view volumeId);

    // Writes image sector `sector` (from the recognition sequence to the sector after the file
    // set descriptor); sectors that hold no structure are zero.
    void writeSector(std::uint32_t sector, std::uint8_t* out) const;

    // The anchor pointer on the last sector of the image.
    void writeClosingAnchor(std::uint8_t* out) const;

private:
    std::uint32_t outside(std::uint32_t sector) const { return base_ + sector; }
    std::uint32_t block(std::uint32_t sector) const {
        return base_ + sector - UdfPlan::kPartitionStart;
    }

    void writeRecognition(std::uint32_t index, std::uint8_t* out) const;
    void writeVolumeSequence(std::uint32_t index, std::uint32_t sector, std::uint8_t* out) const;
    void writePrimaryVolume(std::uint32_t sector, std::uint8_t* out) const;
    void writeLogicalVolume(std::uint32_t sector, std::uint8_t* out) const;
    void writePartition(std::uint32_t sector, std::uint8_t* out) const;
    void writeImplementationUse(std::uint32_t sector, std::uint8_t* out) const;
    void writeIntegrity(std::uint8_t* out) const;
    void writeAnchor(std::uint32_t location, std::uint8_t* out) const;
    void writeFileSet(std::uint8_t* out) const;
    void writeTerminating(std::uint32_t location, std::uint8_t* out) const;

    const UdfPlan& plan_;
    std::uint32_t base_;
    std::string volumeId_; // OSTA compressed, at most 31 bytes
};

} // namespace dw
