#pragma once
// The El Torito boot record descriptor and the boot catalog with its one default entry.

#include <cstdint>

namespace dw::eltorito {

// Writes the boot record descriptor pointing at the catalog's disc sector.
void writeBootRecord(std::uint8_t* out, std::uint32_t catalogSector);

// Writes the catalog: a validation entry and a bootable default entry whose emulation follows
// from the boot image's size, loading from disc sector `imageSector`.
void writeBootCatalog(std::uint8_t* out, std::uint64_t bootImageBytes, std::uint32_t imageSector);

} // namespace dw::eltorito
