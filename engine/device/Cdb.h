#pragma once
// A SCSI command descriptor block of up to 16 bytes, with the big-endian field setters that the
// command builders use.

#include "base/BigEndian.h"

#include <array>
#include <cstdint>
#include <span>

namespace dw {

struct Cdb {
    std::array<std::uint8_t, 16> bytes{};
    std::uint8_t length = 0;

    Cdb() = default;
    Cdb(std::uint8_t opcode, std::uint8_t cdbLength) : length(cdbLength) { bytes[0] = opcode; }

    std::uint8_t opcode() const { return bytes[0]; }
    std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }

    Cdb& set(std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return *this;
    }
    Cdb& set16(std::size_t at, std::uint32_t value) {
        base::writeBe16(bytes, at, value);
        return *this;
    }
    Cdb& set32(std::size_t at, std::uint32_t value) {
        base::writeBe32(bytes, at, value);
        return *this;
    }
};

} // namespace dw
