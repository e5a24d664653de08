#pragma once
// The tray and the changer of an emulated drive. Without a changer queue an opened tray keeps
// its disc, and closing it brings the same disc back. With discs queued, opening the tray puts
// the loaded disc out (saved as out-N beside the drive) and closing it loads the next queued
// disc. Every change of the disc the drive sees raises a unit attention.

#include "emulator/DriveFolder.h"
#include "emulator/DriveState.h"
#include "emulator/MediumState.h"

#include <optional>

namespace emu {

class TrayMechanism {
public:
    TrayMechanism(DriveState& state, std::optional<MediumState>& medium, const DriveFolder& folder)
        : state_(state), medium_(medium), folder_(folder) {}

    void open();
    void close();

    // Puts `source` in place of the loaded disc and closes the tray.
    void insert(const MediumSource& source);
    void insert(const MediumState& state, const std::optional<std::filesystem::path>& imageFile);

    // Takes the disc out (moved to `prefix`.state and .img when given); false when empty.
    bool remove(const std::optional<std::filesystem::path>& prefix);

private:
    DriveState& state_;
    std::optional<MediumState>& medium_;
    const DriveFolder& folder_;
};

} // namespace emu
