#pragma once
// One line of the emulated drive's own command log: what came in and how it was answered.
// The log lets tests check the exact commands the engine sent, in order.

#include "emulator/ScsiExchange.h"
#include "emulator/SenseCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

struct LoggedCommand {
    std::vector<std::uint8_t> cdb;
    Direction direction = Direction::None;
    std::uint32_t length = 0; // data buffer size
    std::uint8_t status = status::kGood;
    SenseCode sense;

    std::uint8_t opcode() const { return cdb.empty() ? 0 : cdb[0]; }

    // "<cdb bytes> | <none|in|out> <length> | <status> <key> <asc> <ascq>", hexadecimal but
    // for the length.
    std::string serialize() const;
    static std::optional<LoggedCommand> parse(std::string_view line);
};

} // namespace emu
