#pragma once
// The ISO 9660 volume descriptor set: primary, ISO 9660:1999 (long-name mode), Joliet and the
// terminator. The El Torito boot record among them is ElTorito's.

#include "engine/image/ImagePlan.h"

#include <cstdint>
#include <string>

namespace dw {

// The volume identifier as the header is built: narrow (UTF-8) and UTF-16 copies.
struct VolumeLabel {
    std::string narrow;
    std::u16string wide;
};

class VolumeDescriptors {
public:
    // `start` is the disc sector where the image begins; `nowUtc` the time the descriptors
    // record as their creation and modification time.
    VolumeDescriptors(const ImagePlan& plan, std::uint32_t start, VolumeLabel label,
                      std::int64_t nowUtc);

    void writePrimary(std::uint8_t* out) const;
    // The enhanced descriptor of long-name mode: the primary one with version and file
    // structure version 2.
    void writeIso1999(std::uint8_t* out) const;
    void writeJoliet(std::uint8_t* out) const;
    void writeTerminator(std::uint8_t* out) const;

private:
    void writeCommon(std::uint8_t* out, std::uint32_t pathTableSize, std::uint32_t l,
                     std::uint32_t m, std::uint32_t rootExtent, std::uint32_t rootSize) const;
    void writeDates(std::uint8_t* out) const;

    const ImagePlan& plan_;
    std::uint32_t start_;
    VolumeLabel label_;
    std::string date_; // 16 digits, UTC
};

} // namespace dw
