/*
 * Builds ISO 9660 and Joliet directory records: their lengths, how many sectors a directory's
 * records fill, and the bytes of the dot records and of each entry's record. recordLength and
 * directorySectors must agree with the sector-filling writer in the directory area section, which
 * packs by the same rule. ISO identifiers are the ISO name upper-cased in ASCII; Joliet
 * identifiers are the long name written as UTF-16 big-endian, two bytes per long-name element.
 */
#include "engine/image/DirectoryRecords.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/LayoutDir.h"

#include <algorithm>
#include <cstring>

namespace dw {

namespace {

constexpr std::uint8_t kFlagHidden = 0x01;
constexpr std::uint8_t kFlagDirectory = 0x02;

std::size_t identifierBytes(NameTree tree, const LayoutFile& entry) {
    // The Joliet size counts two bytes per element of longName.
    return tree == NameTree::Iso ? entry.isoName.size() : 2 * entry.longName.size();
}

// Everything of a record but its identifier; `n` is the identifier length.
std::size_t writeRecordFrame(std::uint8_t* at, std::uint32_t extent, std::uint32_t dataLength,
                             std::uint8_t flags, std::size_t n) {
    // There are 33 fixed bytes, then the identifier, plus one pad byte when n is even, so the
    // total is always even. For example, n = 12 gives 46 and n = 11 gives 44.
    const std::size_t length = 33 + n + (n % 2 == 0 ? 1 : 0);
    std::memset(at, 0, length);
    at[0] = static_cast<std::uint8_t>(length);
    // Extent and data length are both-endian fields at offsets 2 and 10; flags are at 25 and the
    // identifier length at 32.
    bytes::putBoth32(at + 2, extent);
    bytes::putBoth32(at + 10, dataLength);
    at[25] = flags;
    bytes::putBoth16(at + 28, 1); // volume sequence number
    at[32] = static_cast<std::uint8_t>(n);
    return length;
}

} // namespace

std::size_t recordLength(NameTree tree, const LayoutFile& entry) {
    const std::size_t n = identifierBytes(tree, entry);
    return 33 + n + (n % 2 == 0 ? 1 : 0);
}

std::uint32_t directorySectors(NameTree tree, const LayoutDir& dir) {
    // Even a directory with no children takes one sector, holding the 68 bytes of its dot records.
    std::uint32_t sectors = 1;
    std::size_t used = 2 * kDotRecordBytes;
    for (const LayoutFile* child = dir.firstChild; child != nullptr; child = child->next) {
        const std::size_t length = recordLength(tree, *child);
        // Records never straddle sectors. Sectors after the first start at 0 because only the
        // first holds the dot records.
        if (used + length > bytes::kSectorBytes) {
            ++sectors;
            used = 0;
        }
        used += length;
    }
    return sectors;
}

void writeDotRecord(std::uint8_t* at, std::uint32_t extent, std::uint32_t dataLength,
                    std::uint8_t identifier) {
    // An identifier of one byte makes the frame 34 bytes long, which is kDotRecordBytes. The date
    // field stays zero here.
    writeRecordFrame(at, extent, dataLength, kFlagDirectory, 1);
    at[33] = identifier;
}

std::size_t writeEntryRecord(NameTree tree, std::uint8_t* at, const LayoutFile& entry,
                             std::uint32_t extent, std::uint32_t dataLength) {
    std::uint8_t flags = entry.isDirectory() ? kFlagDirectory : 0;
    if (entry.attributes & kAttributeHidden)
        flags |= kFlagHidden;
    const std::size_t n = identifierBytes(tree, entry);
    const std::size_t length = writeRecordFrame(at, extent, dataLength, flags, n);
    // The recording date goes at offset 18, as the local calendar time of the entry's UTC
    // modification time.
    writeRecordingDate(at + 18, localCalendarTime(entry.modifiedUtc));
    if (tree == NameTree::Iso) {
        std::uint8_t* name = at + 33;
        std::memcpy(name, entry.isoName.data(), n);
        // Only ASCII a to z are raised; all other bytes are copied unchanged.
        for (std::size_t i = 0; i < n; ++i) {
            if (name[i] >= 'a' && name[i] <= 'z')
                name[i] = static_cast<std::uint8_t>(name[i] - 32);
        }
    } else {
        bytes::putUtf16Be(at + 33, entry.longName);
    }
    return length;
}

void writeRecordingDate(std::uint8_t* at, const CalendarTime& time) {
    // The year is clamped to one byte: years before 1900 give 0 and years after 2155 give 255.
    at[0] = static_cast<std::uint8_t>(std::clamp(time.year - 1900, 0, 255));
    at[1] = static_cast<std::uint8_t>(time.month);
    at[2] = static_cast<std::uint8_t>(time.day);
    at[3] = static_cast<std::uint8_t>(time.hour);
    at[4] = static_cast<std::uint8_t>(time.minute);
    at[5] = static_cast<std::uint8_t>(time.second);
    // The signed offset passes through int8_t so a negative value keeps its two's-complement byte;
    // -20 becomes 0xEC.
    at[6] = static_cast<std::uint8_t>(static_cast<std::int8_t>(time.utcOffsetQuarterHours));
}

} // namespace dw
