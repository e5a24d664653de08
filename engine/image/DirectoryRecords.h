#pragma once
// ISO 9660 and Joliet directory records: their lengths, how a directory's records fill its
// sectors, and the bytes of one record.

#include "engine/layout/EntryTime.h"

#include <cstddef>
#include <cstdint>

namespace dw {

struct LayoutDir;
struct LayoutFile;

// The two trees of directory records: short (or long-name-mode) ISO names, and Joliet names.
enum class NameTree { Iso, Joliet };

// The records "." and ".." that open every directory.
inline constexpr std::size_t kDotRecordBytes = 34;

// Record length of `entry` in `tree`: 33 + n, made even (n: identifier bytes).
std::size_t recordLength(NameTree tree, const LayoutFile& entry);

// Sectors the records of `dir` take in `tree`: "." and "..", then one record per entry in the
// directory's order; a record that does not fit into the rest of a sector starts the next one.
std::uint32_t directorySectors(NameTree tree, const LayoutDir& dir);

// Writes the "." (identifier 0x00) or ".." (0x01) record.
void writeDotRecord(std::uint8_t* at, std::uint32_t extent, std::uint32_t dataLength,
                    std::uint8_t identifier);

// Writes the record of `entry` with its identifier in `tree`; returns the record length.
std::size_t writeEntryRecord(NameTree tree, std::uint8_t* at, const LayoutFile& entry,
                             std::uint32_t extent, std::uint32_t dataLength);

// The 7-byte recording date: years since 1900, month, day, hour, minute, second, and the offset
// from UTC (15-minute units) of that local time.
void writeRecordingDate(std::uint8_t* at, const CalendarTime& time);

} // namespace dw
