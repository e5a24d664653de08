#pragma once
// The catalogue of emulated recorder models: what each reads and writes, how it answers the
// capability page and GET CONFIGURATION, its speeds and its older habits (no GET
// CONFIGURATION, no ATIP, a vendor page for buffer-underrun protection, a block descriptor in
// MODE SENSE answers).

#include "emulator/MediumKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

// kB/s of the 1x speeds that recorders report, and the bytes per second they stand for.
inline constexpr std::uint16_t kCdSpeed1x = 176;
inline constexpr std::uint16_t kDvdSpeed1x = 1385;
inline constexpr std::uint32_t kCdBytesPerSecond1x = 176'400;
inline constexpr std::uint32_t kDvdBytesPerSecond1x = 1'385'000;

struct DriveModel {
    std::string name;        // catalogue name, as drive.conf gives it
    std::string description; // one line for people
    std::string vendor;      // INQUIRY, 8 characters
    std::string product;     // INQUIRY, 16 characters
    std::string revision;    // INQUIRY, 4 characters

    std::vector<MediumKind> reads;
    std::vector<MediumKind> writes;
    bool testWrite = false;                // simulated writing on CD and DVD-R
    bool bufferUnderrunProtection = false; // reported in the capability page
    bool vendorPage30 = false;             // protection reported through vendor page 30h instead
    bool getConfiguration = true;          // false: GET CONFIGURATION is an unknown opcode
    bool readsAtip = true;                 // false: READ TOC/PMA/ATIP format 4 is refused
    bool modeBlockDescriptor = false;      // MODE SENSE answers carry an 8-byte block descriptor
    bool reportsTrayState = false;  // no disc: 3A/01 (tray closed) or 3A/02 (open), not 3A/00
    std::uint16_t bufferKiB = 2048; // the drive buffer

    std::uint16_t cdReadSpeed = 0;             // kB/s
    std::uint16_t dvdReadSpeed = 0;            // kB/s
    std::vector<std::uint16_t> cdWriteSpeeds;  // kB/s, ascending
    std::vector<std::uint16_t> dvdWriteSpeeds; // kB/s, ascending
    std::vector<std::uint16_t> dlWriteSpeeds;  // kB/s, ascending (DVD+R DL)

    bool canRead(MediumKind kind) const;
    bool canWrite(MediumKind kind) const;
    bool isBurner() const { return !writes.empty(); }

    std::uint16_t maxReadSpeed() const;  // over every kind it reads
    std::uint16_t maxWriteSpeed() const; // over every kind it writes
    std::uint16_t readSpeedFor(MediumKind kind) const;
    const std::vector<std::uint16_t>& writeSpeedsFor(MediumKind kind) const;

    // The catalogue.
    static const std::vector<DriveModel>& catalogue();
    static std::optional<DriveModel> byName(std::string_view name);
};

} // namespace emu
