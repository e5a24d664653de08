#pragma once
// The changing state of one emulated drive (drive.state): tray and door lock, pending unit
// attention and not-ready countdowns, the speeds asked for, the write-parameters page, how far
// a test write has got, the changer queue, the fault script, whether its own command log is
// kept, and whether it writes at its real speed through its drive buffer (paced) with the
// buffer underruns it has had.

#include "emulator/FaultRule.h"
#include "emulator/MediumSource.h"
#include "emulator/SenseCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

// The sectors a test write (simulation) has pretended to record since it began at the disc's
// next writable address; a simulated write that follows them goes on from their end.
struct SimulatedRun {
    std::uint32_t start = 0;
    std::uint32_t sectors = 0;

    friend bool operator==(const SimulatedRun&, const SimulatedRun&) = default;
};

struct DriveState {
    bool trayOpen = false;
    bool locked = false;             // PREVENT MEDIUM REMOVAL in force
    bool unitAttention = false;      // the next medium access reports 6/28/00 (medium changed)
    std::uint32_t notReadyPolls = 0; // medium accesses still answered with notReadySense
    SenseCode notReadySense = sense::kBecomingReady;
    std::uint32_t immediateBusyPolls = 1; // polls an immediate FORMAT, BLANK, SYNC or CLOSE lasts
    std::uint16_t requestedReadSpeed = 0xFFFF; // SET CD SPEED; FFFFh is the maximum
    std::uint16_t requestedWriteSpeed = 0xFFFF;
    std::vector<std::uint8_t> writeParameters; // page 05h as selected; empty: the initial page
    std::optional<SimulatedRun> simulatedRun;  // none: no test write under way
    bool commandLogging = false;
    // Off: writes take no time, the buffer always reads empty. On: see DriveBuffer.
    bool paced = false;
    std::uint32_t underruns = 0;    // buffer underruns while paced, protected or not
    std::uint32_t ejectedCount = 0; // discs the changer has put out so far
    std::vector<MediumSource> queue;
    std::vector<FaultRule> faults;

    std::string serialize() const;
    static std::optional<DriveState> parse(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const DriveState&, const DriveState&) = default;
};

} // namespace emu
