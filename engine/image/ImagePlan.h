#pragma once
// The sector plan of one image: where every descriptor, path table, directory, boot structure,
// UDF structure and file extent lies. Sectors count from image sector 0; every location written
// into the image adds the disc sector where the image starts.

#include "engine/image/ImageOptions.h"
#include "engine/image/UdfPlan.h"

#include <cstdint>
#include <vector>

namespace dw {

struct LayoutDir;

struct ImagePlan {
    static constexpr std::uint32_t kSystemAreaSectors = 16;
    static constexpr std::uint32_t kMinimumHeaderSectors = 150;
    static constexpr std::uint32_t kSizeGranule = 32; // images end on a 64 KiB boundary

    ImageOptions options;

    // Volume descriptor set: 0 means "not in this image".
    std::uint32_t primarySector = 16;
    std::uint32_t bootRecordSector = 0;
    std::uint32_t iso1999Sector = 0;
    std::uint32_t jolietSector = 0;
    std::uint32_t terminatorSector = 0;

    std::uint32_t isoPathTableSize = 0; // bytes of one table
    std::uint32_t jolietPathTableSize = 0;
    std::uint32_t isoL = 0, isoM = 0, jolietL = 0, jolietM = 0;
    std::uint32_t isoDirStart = 0, isoDirSectors = 0;
    std::uint32_t jolietDirStart = 0, jolietDirSectors = 0;

    std::uint32_t bootCatalogSector = 0;
    std::uint32_t headerFill = 0; // zero sectors up to sector 150
    std::uint32_t bootImageSector = 0;
    std::uint32_t bootImageSectors = 0;

    std::uint32_t dataStart = 0;
    std::uint64_t dataSectors = 0;
    std::uint32_t plannedSize = 0; // what do_Prepare answers: before rounding up
    std::uint32_t imageSize = 0;   // a multiple of 32 sectors

    // Both path tables list the directories in this order (root first); the directory areas
    // use the directory list's order.
    std::vector<const LayoutDir*> pathTableOrder;

    UdfPlan udf; // planned only with the UDF bridge

    std::uint32_t pathTableSectors(std::uint32_t tableBytes) const {
        return (tableBytes + 2047) / 2048;
    }
    // First sector after the last file extent; the zero tail (and the closing anchor) follow.
    std::uint64_t dataEnd() const { return dataStart + dataSectors; }
};

} // namespace dw
