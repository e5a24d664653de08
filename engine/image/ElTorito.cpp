/*
 * Writes the El Torito boot record volume descriptor and a one-sector boot catalog. The catalog
 * holds a validation entry with its checksum and one bootable default entry. That entry uses
 * floppy emulation when the boot image has an exact floppy size, and no emulation otherwise.
 */
#include "engine/image/ElTorito.h"

#include "engine/image/ByteFields.h"

#include <cstring>

namespace dw::eltorito {

namespace {

struct BootMedia {
    std::uint8_t mediaType; // 0 no emulation, 1-3 the 1.2, 1.44 and 2.88 MB floppies
    std::uint16_t sectorCount;
};

BootMedia bootMediaFor(std::uint64_t bytes) {
    // Only these exact byte counts select floppy emulation; any other size falls through to no
    // emulation.
    switch (bytes) {
    case 1'228'800:
        return {1, 1};
    case 1'474'560:
        return {2, 1};
    case 2'949'120:
        return {3, 1};
    default:
        return {0, 4}; // the 2048-byte no-emulation image: four 512-byte sectors
    }
}

} // namespace

void writeBootRecord(std::uint8_t* out, std::uint32_t catalogSector) {
    std::memset(out, 0, bytes::kSectorBytes);
    out[0] = 0;
    std::memcpy(out + 1, "CD001", 5);
    out[6] = 1;
    bytes::putPadded(out + 7, 32, "EL TORITO SPECIFICATION", 0);
    // The catalog's sector number is written little-endian at offset 71.
    bytes::putLe32(out + 71, catalogSector);
}

void writeBootCatalog(std::uint8_t* out, std::uint64_t bootImageBytes, std::uint32_t imageSector) {
    std::memset(out, 0, bytes::kSectorBytes);
    out[0] = 1; // validation entry; platform 0 (80x86)
    out[30] = 0x55;
    out[31] = 0xAA;
    std::uint32_t sum = 0;
    // The checksum field at 28 is still zero here. The value stored makes all 16 words sum to zero
    // modulo 65536: bytes 1 and 0x55 0xAA sum to 0xAA56, so the checksum is 0x55AA.
    for (int i = 0; i < 32; i += 2)
        sum += static_cast<std::uint32_t>(out[i] | (out[i + 1] << 8));
    bytes::putLe16(out + 28, (0x10000 - (sum & 0xFFFF)) & 0xFFFF);

    const BootMedia media = bootMediaFor(bootImageBytes);
    out[32] = 0x88; // bootable
    out[33] = media.mediaType;
    // The count is in 512-byte units, which is why no emulation loads 4.
    bytes::putLe16(out + 38, media.sectorCount);
    bytes::putLe32(out + 40, imageSector);
}

} // namespace dw::eltorito
