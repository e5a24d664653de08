#pragma once
// MODE SENSE (10) and MODE SELECT (10) of the emulated drive: the write-parameters page
// (05h), the capabilities and mechanical status page (2Ah, whose current speeds follow SET CD
// SPEED and the loaded disc) and, on models that have it, vendor page 30h.

#include <cstdint>
#include <vector>

namespace emu {

class CommandContext;

void modeSense10(CommandContext& c);
void modeSelect10(CommandContext& c);

// The speed a drive runs at when `requested` kB/s is asked for (FFFFh: the fastest): the
// fastest of `speeds` not above the request, else the slowest; 0 when the list is empty.
std::uint16_t chooseSpeed(std::uint16_t requested, const std::vector<std::uint16_t>& speeds);

} // namespace emu
