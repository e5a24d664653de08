#pragma once
// The operation codes the emulated drive answers, with how each one meets the drive's
// conditions (unit attention, not ready, no disc). Any other operation code is answered
// ILLEGAL REQUEST, INVALID COMMAND OPERATION CODE (5/20/00).

#include <cstdint>
#include <optional>

namespace emu {

class CommandContext;

struct CommandEntry {
    std::uint8_t opcode = 0;
    const char* name = "";
    void (*handler)(CommandContext&) = nullptr;
    bool reportsUnitAttention = true; // false for INQUIRY and GET CONFIGURATION
    bool needsMedium = false;         // no disc: NOT READY, MEDIUM NOT PRESENT
    bool waitsForReady = false;       // answered NOT READY while a background operation runs
};

const CommandEntry* findCommand(std::uint8_t opcode);

// The sectors a read or write command touches, for fault scripts.
struct SectorRange {
    std::uint32_t first;
    std::uint32_t count;
};
std::optional<SectorRange> sectorRangeOf(const std::uint8_t* cdb, std::size_t length);

} // namespace emu
