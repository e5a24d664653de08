#pragma once
// The emulated recorder's folder: the drives it holds, and adding new ones. Enabled for the
// engine when the environment variable DISCWRIGHT_EMULATOR names the folder.

#include "emulator/DriveConfig.h"
#include "emulator/EmulatedDrive.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace emu {

inline constexpr const char* kEmulatorEnvironmentVariable = "DISCWRIGHT_EMULATOR";

class Emulator {
public:
    explicit Emulator(std::filesystem::path folder);

    // The folder DISCWRIGHT_EMULATOR names, when it is set and not empty.
    static std::optional<std::filesystem::path> folderFromEnvironment();

    // The user's own folder, which scripts/run prepares and the programs and the control
    // tool use when DISCWRIGHT_EMULATOR is not set: $XDG_DATA_HOME/discwright/emulator
    // (~/.local/share/discwright/emulator); nullopt without a home folder.
    static std::optional<std::filesystem::path> userFolder();

    const std::filesystem::path& folder() const { return folder_; }

    struct DriveEntry {
        std::filesystem::path folder;
        DriveConfig config;
    };
    // The drives of the folder in the order of their folder names; folders without a valid
    // configuration are left out.
    std::vector<DriveEntry> drives() const;

    // Creates the folder (0700) when needed and a new drive in it, named "drive-" + letter.
    // Throws std::runtime_error when the letter is taken or invalid or the model unknown.
    DriveEntry addDrive(const DriveConfig& config);

    // Opens the drive with `letter`; null when there is none.
    std::unique_ptr<EmulatedDrive> open(char letter) const;

private:
    std::filesystem::path folder_;
};

} // namespace emu
