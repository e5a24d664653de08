#pragma once
// A device object over emulated drives in a private folder, on virtual time, with no real
// drives (an empty sysfs) and its command log inside the folder.

#include "base/VirtualClock.h"
#include "emulator/Emulator.h"
#include "engine/device/DriveDevice.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <optional>
#include <string>

namespace devtest {

class DeviceRig {
public:
    DeviceRig() : emulator_(dir_ / "emu") {}

    emu::EmulatedDrive& addDrive(char letter, const std::string& model,
                                 std::optional<emu::ScsiAddress> address = std::nullopt) {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = model;
        config.address = address;
        drives_.push_back(std::make_unique<emu::EmulatedDrive>(emulator_.addDrive(config).folder));
        return *drives_.back();
    }

    dw::DeviceEnvironment environment() {
        dw::DeviceEnvironment e;
        e.clock = &clock_;
        e.roots.sysfs = dir_ / "sys";
        e.roots.dev = dir_ / "dev";
        e.emulatorFolder = dir_ / "emu";
        e.commandLogPath = dir_ / "command.log";
        e.versionText = "Discwright test";
        return e;
    }

    // A device object that has listed the drives, as the engine object does at load.
    std::unique_ptr<dw::DriveDevice> makeDevice() {
        auto device = std::make_unique<dw::DriveDevice>(environment());
        device->initializeAspi(0, nullptr);
        return device;
    }

    const testsupport::TempDir& dir() const { return dir_; }
    base::VirtualClock& clock() { return clock_; }

private:
    testsupport::TempDir dir_;
    emu::Emulator emulator_;
    base::VirtualClock clock_;
    std::vector<std::unique_ptr<emu::EmulatedDrive>> drives_;
};

} // namespace devtest
