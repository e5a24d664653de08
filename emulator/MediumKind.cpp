#include "MediumKind.h"

#include <array>
#include <utility>

namespace emu {

namespace {

constexpr std::array<std::pair<MediumKind, std::string_view>, 10> kNames{{
    {MediumKind::CdRom, "cd-rom"},
    {MediumKind::CdR, "cd-r"},
    {MediumKind::CdRw, "cd-rw"},
    {MediumKind::DvdRom, "dvd-rom"},
    {MediumKind::DvdR, "dvd-r"},
    {MediumKind::DvdRw, "dvd-rw"},
    {MediumKind::DvdPlusR, "dvd+r"},
    {MediumKind::DvdPlusRDl, "dvd+r-dl"},
    {MediumKind::DvdPlusRw, "dvd+rw"},
    {MediumKind::DvdRam, "dvd-ram"},
}};

// An 80-minute CD: last possible lead-out start 79:59:74, less the 150 sectors of the first
// pre-gap that MSF addresses count.
constexpr std::uint32_t kCdCapacity = 79 * 4500 + 59 * 75 + 74 - 150;

} // namespace

std::string_view kindName(MediumKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    return "unknown";
}

std::optional<MediumKind> kindFromName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name)
            return k;
    return std::nullopt;
}

bool isCd(MediumKind kind) {
    return kind == MediumKind::CdRom || kind == MediumKind::CdR || kind == MediumKind::CdRw;
}

bool isPressed(MediumKind kind) {
    return kind == MediumKind::CdRom || kind == MediumKind::DvdRom;
}

bool isErasable(MediumKind kind) {
    return kind == MediumKind::CdRw || kind == MediumKind::DvdRw || kind == MediumKind::DvdPlusRw ||
           kind == MediumKind::DvdRam;
}

std::uint16_t profileOf(MediumKind kind, bool formatted) {
    switch (kind) {
    case MediumKind::CdRom:
        return 0x0008;
    case MediumKind::CdR:
        return 0x0009;
    case MediumKind::CdRw:
        return 0x000A;
    case MediumKind::DvdRom:
        return 0x0010;
    case MediumKind::DvdR:
        return 0x0011;
    case MediumKind::DvdRam:
        return 0x0012;
    case MediumKind::DvdRw:
        return formatted ? 0x0013 : 0x0014;
    case MediumKind::DvdPlusRw:
        return 0x001A;
    case MediumKind::DvdPlusR:
        return 0x001B;
    case MediumKind::DvdPlusRDl:
        return 0x002B;
    }
    return 0;
}

std::uint32_t defaultCapacity(MediumKind kind) {
    switch (kind) {
    case MediumKind::CdR:
    case MediumKind::CdRw:
        return kCdCapacity;
    case MediumKind::DvdR:
    case MediumKind::DvdPlusR:
        return 2'298'496;
    case MediumKind::DvdRw:
        return 2'297'888;
    case MediumKind::DvdPlusRw:
        return 0x230540; // the size the DVD+RW format list asks for
    case MediumKind::DvdPlusRDl:
        return 4'173'824;
    case MediumKind::DvdRam:
        return 0x222120; // the size of the DVD-RAM full format
    case MediumKind::CdRom:
    case MediumKind::DvdRom:
        return 0;
    }
    return 0;
}

std::uint32_t sessionGap(MediumKind kind, std::uint32_t closedSessions) {
    if (isCd(kind)) // lead-out (90 s first, 30 s later), lead-in 60 s, pre-gap 2 s
        return closedSessions <= 1 ? 6750 + 4500 + 150 : 2250 + 4500 + 150;
    return 16384; // border-out and border-in of a DVD, as this emulator lays them out
}

} // namespace emu
