#pragma once
// The kinds of disc the emulated recorder can hold, with the facts of each kind that the
// drive's answers depend on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emu {

enum class MediumKind {
    CdRom,
    CdR,
    CdRw,
    DvdRom,
    DvdR,
    DvdRw,
    DvdPlusR,
    DvdPlusRDl,
    DvdPlusRw,
    DvdRam,
};

// Text names used in the state files and by the control tool ("cd-r", "dvd+r-dl", ...).
std::string_view kindName(MediumKind kind);
std::optional<MediumKind> kindFromName(std::string_view name);

bool isCd(MediumKind kind);
bool isPressed(MediumKind kind);  // CD-ROM, DVD-ROM
bool isErasable(MediumKind kind); // CD-RW, DVD-RW, DVD+RW, DVD-RAM

// The MMC current profile; `formatted` picks restricted overwrite (0013h) for a DVD-RW.
std::uint16_t profileOf(MediumKind kind, bool formatted);

// Writable sectors of a new disc of the kind (0 for pressed discs, which take their size from
// their content).
std::uint32_t defaultCapacity(MediumKind kind);

// Sectors between the end of a closed session and the first sector of the next one
// (lead-out, lead-in and pre-gap on CD; border zones on DVD). `closedSessions` counts the
// sessions closed so far (at least 1).
std::uint32_t sessionGap(MediumKind kind, std::uint32_t closedSessions);

} // namespace emu
