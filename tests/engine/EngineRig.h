#pragma once
// An engine object over emulated drives in a private folder, on virtual time, with no real
// drives (an empty sysfs) and its command log inside the folder. Drives are added before the
// engine is made, as a recorder is attached before the library loads.

#include "base/VirtualClock.h"
#include "emulator/Emulator.h"
#include "engine/image/SourceFiles.h"
#include "engine/object/Engine.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class EngineRig {
public:
    EngineRig() : emulator_(dir_ / "emu") {}
    ~EngineRig() { engine_.reset(); } // its threads end before the drives go

    emu::EmulatedDrive& addDrive(char letter, const std::string& model) {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = model;
        drives_.push_back(std::make_unique<emu::EmulatedDrive>(emulator_.addDrive(config).folder));
        return *drives_.back();
    }

    // The clock the engine's waits go through (before the engine is made); the rig's virtual
    // clock by default.
    void useClock(base::Clock& clock) { chosenClock_ = &clock; }

    // The engine's environment; `files` null: the file system.
    dw::EngineEnvironment environment(std::unique_ptr<dw::SourceFiles> files = nullptr) {
        dw::EngineEnvironment e;
        e.device.clock = chosenClock_ ? chosenClock_ : &clock_;
        e.device.roots.sysfs = dir_ / "sys";
        e.device.roots.dev = dir_ / "dev";
        e.device.emulatorFolder = dir_ / "emu";
        e.device.commandLogPath = dir_ / "command.log";
        e.device.versionText = "Discwright test";
        e.sourceFiles = std::move(files);
        return e;
    }

    // Makes the engine object (once), which lists the drives added so far.
    dw::Engine& engine(std::unique_ptr<dw::SourceFiles> files = nullptr) {
        if (!engine_)
            engine_ = std::make_unique<dw::Engine>(environment(std::move(files)));
        return *engine_;
    }
    void destroyEngine() { engine_.reset(); }

    const testsupport::TempDir& dir() const { return dir_; }
    base::VirtualClock& clock() { return clock_; }

private:
    testsupport::TempDir dir_;
    emu::Emulator emulator_;
    base::VirtualClock clock_;
    base::Clock* chosenClock_ = nullptr;
    std::vector<std::unique_ptr<emu::EmulatedDrive>> drives_;
    std::unique_ptr<dw::Engine> engine_;
};

} // namespace testing_support
