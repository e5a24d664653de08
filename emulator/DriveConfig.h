#pragma once
// The fixed configuration of one emulated drive (drive.conf): its drive letter, its model
// from the catalogue and, optionally, the SCSI address it reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emu {

struct ScsiAddress {
    std::uint8_t hostAdapter = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;

    friend bool operator==(const ScsiAddress&, const ScsiAddress&) = default;
};

struct DriveConfig {
    char letter = 'E';                  // C to Z
    std::string model;                  // a DriveModel catalogue name
    std::optional<ScsiAddress> address; // none: the drive does not report one

    std::string serialize() const;
    static std::optional<DriveConfig> parse(std::string_view text, std::string* error = nullptr);

    static bool isDriveLetter(char letter) { return letter >= 'C' && letter <= 'Z'; }

    friend bool operator==(const DriveConfig&, const DriveConfig&) = default;
};

} // namespace emu
