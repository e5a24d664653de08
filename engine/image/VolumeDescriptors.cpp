/*
 * Builds the ISO 9660 descriptors, each filling a whole 2048-byte sector. The primary and Joliet
 * descriptors share writeCommon, which writes the volume size, path table places and root record.
 * Every position is offset by start_ so that it is disc-relative. The date text is formatted once
 * in the constructor and copied into each descriptor. writeIso1999 reuses writePrimary and changes
 * only the type and the version bytes.
 */
#include "engine/image/VolumeDescriptors.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/LayoutDir.h"

#include "base/CaseFold.h"
#include "base/Utf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace dw {

namespace {

constexpr std::string_view kPublisher = "Orin Vallat";
// A 32-byte identifier field holds 16 UTF-16 units.
constexpr std::size_t kJolietVolumeIdUnits = 16;

// Fourteen digits of UTC date and time plus "00" hundredths give 16 characters; the year is
// clamped to four digits.
std::string descriptorDate(std::int64_t utcSeconds) {
    const auto seconds = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00",
                  std::clamp(utc.tm_year + 1900, 0, 9999), utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                  utc.tm_min, utc.tm_sec);
    return std::string(text, 16);
}

// 33 fixed bytes plus a 1-byte identifier give the 34-byte record.
void writeRootRecord(std::uint8_t* at, std::uint32_t extent, std::uint32_t size) {
    at[0] = 34;
    bytes::putBoth32(at + 2, extent);
    bytes::putBoth32(at + 10, size);
    at[25] = 2; // directory
    bytes::putBoth16(at + 28, 1);
    at[32] = 1; // identifier 0x00 follows
}

} // namespace

VolumeDescriptors::VolumeDescriptors(const ImagePlan& plan, std::uint32_t start, VolumeLabel label,
                                     std::int64_t nowUtc)
    : plan_(plan), start_(start), label_(std::move(label)), date_(descriptorDate(nowUtc)) {}

// Bytes 88 to 90 stay zero: they are an unused field of the primary descriptor, and readers
// that check it (libarchive) take the whole image for something else when it is not.
void VolumeDescriptors::writePrimary(std::uint8_t* out) const {
    std::memset(out, 0, bytes::kSectorBytes);
    out[0] = 1;
    std::memcpy(out + 1, "CD001", 5);
    out[6] = 1;
    bytes::putPadded(out + 8, 32, "", ' ');
    bytes::putPadded(out + 40, 32, base::asciiUpper(label_.narrow), ' ');
    writeCommon(out, plan_.isoPathTableSize, plan_.isoL, plan_.isoM, plan_.isoDirStart,
                plan_.pathTableOrder.empty() ? 2048 : plan_.pathTableOrder.front()->isoSize);
    bytes::putPadded(out + 190, 128, "", ' ');
    bytes::putPadded(out + 318, 128, kPublisher, ' ');
    bytes::putPadded(out + 446, 128, "", ' ');
    bytes::putPadded(out + 574, 128, "", ' ');
    bytes::putPadded(out + 702, 111, "", ' ');
    writeDates(out);
    out[881] = 1;
    bytes::putPadded(out + 1024, 8, "", ' ');
}

// Version 2 is what marks an enhanced descriptor; readers skip one that says 1.
void VolumeDescriptors::writeIso1999(std::uint8_t* out) const {
    writePrimary(out);
    out[0] = 2;
    out[6] = 2;
    out[881] = 2;
}

void VolumeDescriptors::writeJoliet(std::uint8_t* out) const {
    std::memset(out, 0, bytes::kSectorBytes);
    out[0] = 2;
    std::memcpy(out + 1, "CD001", 5);
    out[6] = 1;
    bytes::putUtf16Be(out + 40, base::cutUtf16(label_.wide, kJolietVolumeIdUnits));
    out[88] = 0x25; // UCS-2 level 1
    out[89] = 0x2F;
    out[90] = 0x40;
    const LayoutDir* root = plan_.pathTableOrder.empty() ? nullptr : plan_.pathTableOrder.front();
    writeCommon(out, plan_.jolietPathTableSize, plan_.jolietL, plan_.jolietM, plan_.jolietDirStart,
                root ? root->jolietSize : 2048);
    // Each byte of the ASCII publisher becomes one UTF-16 unit.
    std::u16string publisher(kPublisher.begin(), kPublisher.end());
    bytes::putUtf16Be(out + 318, publisher);
    writeDates(out);
    out[881] = 1;
}

void VolumeDescriptors::writeTerminator(std::uint8_t* out) const {
    std::memset(out, 0, bytes::kSectorBytes);
    out[0] = 255;
    std::memcpy(out + 1, "CD001", 5);
    out[6] = 1;
}

void VolumeDescriptors::writeCommon(std::uint8_t* out, std::uint32_t pathTableSize, std::uint32_t l,
                                    std::uint32_t m, std::uint32_t rootExtent,
                                    std::uint32_t rootSize) const {
    // Disc-relative, so the volume size counts every sector up to the end of this image.
    bytes::putBoth32(out + 80, start_ + plan_.imageSize);
    bytes::putBoth16(out + 120, 1); // volume set size
    bytes::putBoth16(out + 124, 1); // volume sequence number
    bytes::putBoth16(out + 128, 2048);
    bytes::putBoth32(out + 132, pathTableSize);
    // The L path table is little-endian and the M table big-endian.
    bytes::putLe32(out + 140, start_ + l);
    bytes::putBe32(out + 148, start_ + m);
    writeRootRecord(out + 156, start_ + rootExtent, rootSize);
}

void VolumeDescriptors::writeDates(std::uint8_t* out) const {
    std::memcpy(out + 813, date_.data(), 16); // creation; offset byte 0 (UTC)
    std::memcpy(out + 830, date_.data(), 16); // modification
}

} // namespace dw
