#pragma once
// Emulated recorders E and F (DVD) and G (CD only), and the engine library bound by name as
// the program binds it; the library is loaded at the first call. On virtual time unless a
// test needs the engine and a paced drive to take real time.

#include "core/testing/ScopedEnvironment.h"
#include "drives/BoundEngine.h"
#include "engine/binding/EngineBinding.h"
#include "engine/emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <memory>

namespace drivestest {

struct EmulatedEngine {
    explicit EmulatedEngine(bool virtualTime = true) {
        if (virtualTime)
            virtualClock =
                std::make_unique<core::ScopedEnvironment>("DISCWRIGHT_TEST_VIRTUAL_TIME", "1");
        emu::Emulator emulator(folder / "emu");
        for (const auto& [letter, model] :
             {std::pair{'E', "dvd-rw"}, std::pair{'F', "dvd-rw"}, std::pair{'G', "cd-rw"}}) {
            emu::DriveConfig config;
            config.letter = letter;
            config.model = model;
            emulator.addDrive(config);
        }
    }

    std::unique_ptr<emu::EmulatedDrive> drive(char letter) const {
        return emu::Emulator(folder / "emu").open(letter);
    }

    testsupport::TempDir folder;
    std::unique_ptr<core::ScopedEnvironment> virtualClock;
    core::ScopedEnvironment commandLog{
        "DISCWRIGHT_COMMAND_LOG", QByteArray::fromStdString((folder / "command.log").string())};
    core::ScopedEnvironment emulatorFolder{emu::kEmulatorEnvironmentVariable,
                                           QByteArray::fromStdString((folder / "emu").string())};
    binding::EngineBinding binding{std::vector<std::string>{DISCWRIGHT_LIBRARY_PATH}};
    drives::BoundEngine engine{binding};
};

} // namespace drivestest
