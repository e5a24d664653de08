#pragma once
// Decoding of one ISO 9660 directory record (ECMA-119 9.1) with every length checked against
// the bytes that hold it, for readers of discs, which are outside input. The disc reader and
// the engine's session import share it; it reads nothing itself.
//
// A directory's extent is a run of sectors; records never cross a sector's end, and a length
// byte of 0 means that the sector holds no further record. So a reader walks each sector from
// offset 0: decodeDirectoryRecord(sector, offset), then offset += record.length, until the
// answer is EndOfSector. Any other answer than Ok means the directory is damaged.

#include <cstddef>
#include <cstdint>
#include <span>

namespace discfs {

inline constexpr std::size_t kMinRecordLength = 34; // 33 fixed bytes and a 1-byte identifier

// The 7-byte recording time of a record: years since 1900, month, day, hour, minute, second
// and the offset from UTC in 15-minute units.
struct RecordingTime {
    int year = 0; // full year
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetQuarterHours = 0;

    // Seconds since 1970-01-01 UTC; 0 when the fields name no valid time (a zero date means
    // "not recorded").
    std::int64_t utcSeconds() const;
};

struct DirectoryRecord {
    std::uint8_t length = 0;                   // of the whole record, in bytes
    std::uint8_t extendedAttributeSectors = 0; // before the data in the extent
    std::uint32_t extent = 0;                  // first sector
    std::uint32_t dataLength = 0;              // bytes
    RecordingTime recorded;
    std::uint8_t flags = 0;
    std::uint8_t fileUnitSize = 0; // non-zero for an interleaved file
    std::uint8_t interleaveGap = 0;
    std::span<const std::uint8_t> identifier; // inside the decoded bytes

    static constexpr std::uint8_t kHidden = 0x01;
    static constexpr std::uint8_t kDirectory = 0x02;
    static constexpr std::uint8_t kAssociated = 0x04;
    static constexpr std::uint8_t kMultiExtent = 0x80;

    bool isDirectory() const { return (flags & kDirectory) != 0; }
    bool isAssociated() const { return (flags & kAssociated) != 0; }
    bool isMultiExtent() const { return (flags & kMultiExtent) != 0; }
    // The "." and ".." records, whose identifiers are the bytes 0 and 1.
    bool isSelf() const { return identifier.size() == 1 && identifier[0] == 0; }
    bool isParent() const { return identifier.size() == 1 && identifier[0] == 1; }

    // Sectors the extent takes: the extended attribute record and the data.
    std::uint64_t extentSectors() const;
    // True when the whole extent lies below sector `volumeSectors`.
    bool fitsVolume(std::uint32_t volumeSectors) const;
};

enum class RecordCheck {
    Ok,
    EndOfSector,       // a length byte of 0, or no room for a record: go on at the next sector
    TooShort,          // a length below 34
    PastSectorEnd,     // the record's length runs past the end of its sector
    IdentifierOutside, // an empty identifier, or one that runs past the record's end
};

struct DecodedRecord {
    RecordCheck check = RecordCheck::EndOfSector;
    DirectoryRecord record; // valid only with RecordCheck::Ok
};

// The record at `offset` of `sector` (the bytes of one directory sector, or of the 34-byte
// root record of a volume descriptor). The record's identifier points into `sector`.
DecodedRecord decodeDirectoryRecord(std::span<const std::uint8_t> sector, std::size_t offset);

const char* recordCheckText(RecordCheck check);

} // namespace discfs
