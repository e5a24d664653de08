#pragma once
// A scripted fault of the emulated drive: commands with a given operation code (and, for
// reads and writes, touching a range of sectors) are answered with a chosen sense or with
// BUSY status, after letting `skip` of them through, `count` times (0: every time).

#include "emulator/SenseCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emu {

struct FaultRule {
    std::uint8_t opcode = 0;
    std::uint32_t firstLba = 0;
    std::uint32_t lastLba = 0xFFFFFFFF;
    std::uint32_t skip = 0;
    std::uint32_t count = 1;
    bool busy = false; // BUSY status instead of CHECK CONDITION with `sense`
    SenseCode sense = sense::kWriteError;

    // Text form in the drive state: "<opcode> <first> <last> <skip> <count> busy" or
    // "... check <key> <asc> <ascq>", numbers of the opcode and sense in hexadecimal.
    std::string serialize() const;
    static std::optional<FaultRule> parse(std::string_view text);

    friend bool operator==(const FaultRule&, const FaultRule&) = default;
};

} // namespace emu
