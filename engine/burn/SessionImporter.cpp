#include "engine/burn/SessionImporter.h"

#include "discfs/DirectoryRecord.h"
#include "engine/layout/EntryTime.h"
#include "engine/layout/LayoutDir.h"
#include "engine/layout/LayoutTree.h"

#include "base/Utf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace dw {

namespace {

constexpr std::size_t kSector = SectorReader::kSectorBytes;
constexpr std::uint8_t kSupplementary = 2;
constexpr std::uint8_t kJolietVersion = 1;

std::uint32_t le32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// The recording date and time, taken as UTC; its offset from UTC is not used.
std::int64_t recordingTime(const discfs::RecordingTime& time) {
    std::tm t{};
    t.tm_year = time.year - 1900;
    t.tm_mon = time.month - 1;
    t.tm_mday = time.day;
    t.tm_hour = time.hour;
    t.tm_min = time.minute;
    t.tm_sec = time.second;
    return static_cast<std::int64_t>(timegm(&t));
}

// Joliet identifiers are UTF-16 big-endian (an odd last byte belongs to no unit); others are
// taken as UTF-8. A version suffix (";1") is cut; a ";" that is part of the name stays.
std::u16string recordName(std::span<const std::uint8_t> identifier, std::uint8_t version) {
    std::u16string name;
    if (version == kJolietVersion) {
        for (std::size_t i = 0; i + 1 < identifier.size(); i += 2)
            name.push_back(static_cast<char16_t>(identifier[i] << 8 | identifier[i + 1]));
    } else {
        name = base::utf8ToUtf16(
            std::string_view(reinterpret_cast<const char*>(identifier.data()), identifier.size()));
    }
    const std::size_t semicolon = name.rfind(u';');
    if (semicolon != std::u16string::npos && semicolon > 0 && semicolon + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1, name.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        name.resize(semicolon);
    return name;
}

// The layout path of `dir` ending in a backslash, which alone is the root's.
std::u16string layoutPath(const LayoutDir& dir) {
    std::u16string path = u"\\";
    for (const LayoutDir* d = &dir; !d->isRoot(); d = d->parent)
        path.insert(0, u"\\" + d->longName);
    return path;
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
        // Writers count a later session's volume space size from the disc's first sector or
        // from the session's: the larger reading is where the volume ends at the latest.
        const std::uint64_t volumeEnd = std::uint64_t{trackStart} + le32(sector.data() + 80);
        end_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            discSectors_ == 0 ? volumeEnd : std::min<std::uint64_t>(discSectors_, volumeEnd),
            UINT32_MAX));
        const std::uint8_t* root = sector.data() + 156;
        if (le32(root + 2) >= end_)
            leaveOut(layoutPath(target)); // the whole tree
        else
            importDirectory(le32(root + 2), le32(root + 10), target, 0);
        return true;
    }
    return false;
}

bool SessionImporter::onDisc(std::uint32_t extent, std::uint64_t sectors) const {
    return std::uint64_t{extent} + sectors <= end_;
}

void SessionImporter::leaveOut(std::u16string path) {
    if (leftOutCount_++ == 0)
        firstLeftOut_ = std::move(path);
}

void SessionImporter::importDirectory(std::uint32_t extent, std::uint32_t length, LayoutDir& dir,
                                      int depth) {
    if (depth > kMaxDepth || extent >= end_ || !visited_.insert(extent).second)
        return;
    std::uint32_t sectors =
        static_cast<std::uint32_t>((std::uint64_t{length} + kSector - 1) / kSector);
    // A directory ends with the disc: its sectors there still name their entries, each
    // checked on its own, and the new session writes the folder afresh.
    if (sectors > end_ - extent)
        sectors = end_ - extent;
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
                const discfs::DecodedRecord skipped =
                    discfs::decodeDirectoryRecord(sector, position);
                if (skipped.check != discfs::RecordCheck::Ok)
                    return;
                position += skipped.record.length;
            }
        }
        importRecords(sector, position, dir, depth);
    }
}

void SessionImporter::importRecords(std::span<const std::uint8_t, kSector> sector,
                                    std::size_t position, LayoutDir& dir, int depth) {
    for (;;) {
        const discfs::DecodedRecord decoded = discfs::decodeDirectoryRecord(sector, position);
        // The end of the sector's records, or damage: the rest of it cannot be trusted.
        if (decoded.check != discfs::RecordCheck::Ok)
            return;
        const discfs::DirectoryRecord& record = decoded.record;
        position += record.length;
        const std::u16string name = recordName(record.identifier, version_);
        if (record.isDirectory()) {
            if (record.extent >= end_) {
                leaveOut(layoutPath(dir) + name);
                continue;
            }
            // Made as do_CreateDir makes it (dated now); refused names add nothing below.
            if (LayoutDir* made = tree_.createDir(dir, name, currentUtcSeconds()))
                importDirectory(record.extent, record.dataLength, *made, depth + 1);
            continue;
        }
        // Data cannot lie at sector 0 (the system area), nor past the end: such a record points
        // nowhere, and the new session would repeat it.
        if (record.dataLength != 0 &&
            (record.extent == 0 || !onDisc(record.extent, record.extentSectors()))) {
            leaveOut(layoutPath(dir) + name);
            continue;
        }
        FileDescription description;
        description.name = name;
        description.modifiedUtc = recordingTime(record.recorded);
        description.size = record.dataLength;
        EntrySource source;
        source.wide = true;
        // An empty file has no data at all: an extent past the end is not kept.
        source.importedExtent = record.extent < end_ ? record.extent : 0;
        tree_.addFileNode(dir, description, source);
    }
}

} // namespace dw
