/*
 * Reads and writes unsigned 16-, 24- and 32-bit big-endian fields at a byte offset within a span,
 * most significant byte first, so they can be used on SCSI command blocks and answers. The caller
 * must make sure the whole field lies inside the span, since the functions do no range checks.
 */
#pragma once
// Big-endian fields of SCSI command blocks and answers (MMC numbers are big-endian on the wire).

#include <cstddef>
#include <cstdint>
#include <span>

namespace base {

// Each byte is promoted to int before the shift, so 0x12 and 0x34 give 0x1234.
inline std::uint16_t readBe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

inline std::uint32_t readBe24(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
}

inline std::uint32_t readBe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Only the low 16 bits of `value` are stored; 0x12345 writes 0x23 then 0x45.
inline void writeBe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// For 0x0A1B2C the bytes written are 0x0A, 0x1B, 0x2C; anything above bit 23 is dropped.
inline void writeBe24(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 16);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 2] = static_cast<std::uint8_t>(value);
}

inline void writeBe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<std::uint8_t>(value);
}

} // namespace base
