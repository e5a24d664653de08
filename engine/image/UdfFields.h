#pragma once
// ECMA-167 building blocks of the UDF bridge: descriptor tags with their CRC, timestamps, entity
// identifiers, character sets, dstrings and allocation descriptors.

#include "engine/layout/EntryTime.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dw::udf {

// Tag identifiers.
enum class Tag : std::uint16_t {
    PrimaryVolume = 1,
    AnchorPointer = 2,
    ImplementationUse = 4,
    Partition = 5,
    LogicalVolume = 6,
    UnallocatedSpace = 7,
    Terminating = 8,
    LogicalVolumeIntegrity = 9,
    FileSet = 256,
    FileIdentifier = 257,
    FileEntry = 261,
};

inline constexpr std::uint16_t kUdfRevision = 0x0150;
inline constexpr std::string_view kImplementationId = "*Plinthcraft TessaUDF";
inline constexpr std::string_view kDomainId = "*OSTA UDF Compliant";

// CRC-CCITT (polynomial 0x1021, initial value 0) as descriptor tags carry it.
std::uint16_t crc(const std::uint8_t* data, std::size_t length);

// Fills the 16-byte tag at the start of `descriptor`: identifier, version 2, serial number 1,
// the CRC over the `crcLength` bytes after the tag, the location, and the tag checksum.
void finishTag(std::uint8_t* descriptor, Tag tag, std::uint32_t location, std::size_t crcLength);

// A 12-byte timestamp of a local time with its offset from UTC (type 1).
void putTimestamp(std::uint8_t* at, const CalendarTime& time);
// The same for a moment in UTC (offset 0).
void putUtcTimestamp(std::uint8_t* at, std::int64_t utcSeconds);

// A 32-byte entity identifier: flags 0, the identifier, then its suffix bytes.
void putRegid(std::uint8_t* at, std::string_view identifier,
              std::initializer_list<std::uint8_t> suffix);
// The implementation identifier this engine writes everywhere.
void putImplementationId(std::uint8_t* at);
// A 64-byte character set specification: type 0, "OSTA Compressed Unicode".
void putCharspec(std::uint8_t* at);

// A dstring field of `field` bytes: the text, zero padding, and the text length in the last byte
// (all zero for an empty text).
void putDstring(std::uint8_t* at, std::size_t field, std::string_view text);

// The OSTA compressed form of a UTF-16 text: the byte 16, then each unit big-endian.
std::string compressedUnicode(std::u16string_view text);

void putExtentAd(std::uint8_t* at, std::uint32_t length, std::uint32_t location);
void putShortAd(std::uint8_t* at, std::uint32_t length, std::uint32_t position);
void putLongAd(std::uint8_t* at, std::uint32_t length, std::uint32_t logicalBlock);

} // namespace dw::udf
