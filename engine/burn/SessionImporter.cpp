#include "engine/burn/SessionImporter.h"

#include "engine/layout/EntryTime.h"
#include "engine/layout/LayoutTree.h"

#include "base/Utf.h"

#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace dw {

namespace {

constexpr std::size_t kSector = SectorReader::kSectorBytes;
constexpr std::size_t kRecordHead = 33;        // the fixed part of a directory record
constexpr std::size_t kLastRecordStart = 2015; // a record needs at least 33 bytes of its sector
constexpr std::uint8_t kSupplementary = 2;
constexpr std::uint8_t kDirectoryFlag = 0x02;
constexpr std::uint8_t kJolietVersion = 1;

std::uint32_t le32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// A record that lies within its sector and whose identifier lies within the record; 0 when the
// bytes at `position` are no such record.
std::size_t recordLength(std::span<const std::uint8_t, kSector> sector, std::size_t position) {
    const std::size_t length = sector[position];
    if (length < kRecordHead + 1 || position + length > kSector)
        return 0;
    if (kRecordHead + sector[position + 32] > length)
        return 0;
    return length;
}

// The recording date and time (bytes 18-23), taken as UTC; its offset byte is not used.
std::int64_t recordingTime(const std::uint8_t* record) {
    std::tm t{};
    t.tm_year = record[18];
    t.tm_mon = record[19] - 1;
    t.tm_mday = record[20];
    t.tm_hour = record[21];
    t.tm_min = record[22];
    t.tm_sec = record[23];
    return static_cast<std::int64_t>(timegm(&t));
}

std::u16string recordName(const std::uint8_t* identifier, std::size_t length,
                          std::uint8_t version) {
    if (version != kJolietVersion)
        return base::utf8ToUtf16(
            std::string_view(reinterpret_cast<const char*>(identifier), length));
    std::u16string name;
    for (std::size_t i = 0; i + 1 < length; i += 2) // an odd last byte belongs to no unit
        name.push_back(static_cast<char16_t>(identifier[i] << 8 | identifier[i + 1]));
    if (const std::size_t semicolon = name.find(u';'); semicolon != std::u16string::npos)
        name.resize(semicolon); // the version suffix ";1"
    return name;
}

} // namespace

bool SessionImporter::importVolume(std::uint32_t trackStart, LayoutDir& target) {
    std::array<std::uint8_t, kSector> sector;
    for (std::uint32_t i = 16; i < 32; ++i) {
        sector.fill(0xFF);
        if (!disc_.read(trackStart + i, sector))
            continue;
        if (sector[0] != kSupplementary || std::memcmp(sector.data() + 1, "CD001", 5) != 0)
            continue;
        version_ = sector[881];
        if (discSectors_ == 0)
            discSectors_ = le32(sector.data() + 80); // the volume space size
        const std::uint8_t* root = sector.data() + 156;
        importDirectory(le32(root + 2), le32(root + 10), target, 0);
        return true;
    }
    return false;
}

void SessionImporter::importDirectory(std::uint32_t extent, std::uint32_t length, LayoutDir& dir,
                                      int depth) {
    if (depth > kMaxDepth || extent >= discSectors_ || !visited_.insert(extent).second)
        return;
    std::uint32_t sectors =
        static_cast<std::uint32_t>((std::uint64_t{length} + kSector - 1) / kSector);
    if (sectors > discSectors_ - extent)
        sectors = discSectors_ - extent; // a directory ends with the disc
    // On the heap: the walk goes as deep as the depth limit.
    std::vector<std::uint8_t> buffer(kSector);
    const std::span<std::uint8_t, kSector> sector(buffer.data(), kSector);
    for (std::uint32_t i = 0; i < sectors; ++i) {
        if (!disc_.read(extent + i, sector))
            continue; // a sector that cannot be read adds no entries
        std::size_t position = 0;
        if (i == 0) {
            // The first two records are the directory itself and its parent.
            for (int dot = 0; dot < 2; ++dot) {
                const std::size_t skipped = recordLength(sector, position);
                if (skipped == 0)
                    return;
                position += skipped;
            }
        }
        importRecords(sector, position, dir, depth);
    }
}

void SessionImporter::importRecords(std::span<const std::uint8_t, kSector> sector,
                                    std::size_t position, LayoutDir& dir, int depth) {
    while (position < kLastRecordStart && sector[position] != 0) {
        const std::size_t length = recordLength(sector, position);
        if (length == 0)
            return; // the rest of this sector cannot be trusted
        const std::uint8_t* record = sector.data() + position;
        position += length;
        const std::u16string name = recordName(record + kRecordHead, record[32], version_);
        const std::uint32_t extent = le32(record + 2);
        const std::uint32_t dataLength = le32(record + 10);
        if (record[25] & kDirectoryFlag) {
            // Made as do_CreateDir makes it (dated now); refused names add nothing below.
            if (LayoutDir* made = tree_.createDir(dir, name, currentUtcSeconds()))
                importDirectory(extent, dataLength, *made, depth + 1);
            continue;
        }
        // Data cannot lie at sector 0 (the system area): such a record points nowhere, and an
        // entry without a source would be burnt as zeros. An empty file has no data at all.
        if (extent == 0 && dataLength != 0)
            continue;
        FileDescription description;
        description.name = name;
        description.modifiedUtc = recordingTime(record);
        description.size = dataLength;
        EntrySource source;
        source.wide = true;
        source.importedExtent = extent;
        tree_.addFileNode(dir, description, source);
    }
}

} // namespace dw
