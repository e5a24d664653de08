#pragma once
// Emulated recorders E and F (DVD) and G (CD only), and the engine library bound by name as
// the program binds it; the library is loaded at the first call. On virtual time unless a
// test needs the engine and a paced drive to take real time. Given an emulator folder that
// holds its recorders already, the engine uses that one instead.

#include "binding/EngineBinding.h"
#include "core/testing/ScopedEnvironment.h"
#include "drives/BoundEngine.h"
#include "emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace drivestest {

struct EmulatedEngine {
    explicit EmulatedEngine(bool virtualTime = true,
                            std::optional<std::filesystem::path> existingFolder = std::nullopt)
        : emulatorPath(existingFolder ? *existingFolder : folder / "emu") {
        if (virtualTime)
            virtualClock =
                std::make_unique<core::ScopedEnvironment>("DISCWRIGHT_TEST_VIRTUAL_TIME", "1");
        if (existingFolder)
            return;
        emu::Emulator emulator(emulatorPath);
        for (const auto& [letter, model] :
             {std::pair{'E', "dvd-rw"}, std::pair{'F', "dvd-rw"}, std::pair{'G', "cd-rw"}}) {
            emu::DriveConfig config;
            config.letter = letter;
            config.model = model;
            emulator.addDrive(config);
        }
    }

    std::unique_ptr<emu::EmulatedDrive> drive(char letter) const {
        return emu::Emulator(emulatorPath).open(letter);
    }

    testsupport::TempDir folder;
    std::filesystem::path emulatorPath;
    std::unique_ptr<core::ScopedEnvironment> virtualClock;
    core::ScopedEnvironment commandLog{
        "DISCWRIGHT_COMMAND_LOG", QByteArray::fromStdString((folder / "command.log").string())};
    core::ScopedEnvironment emulatorFolder{emu::kEmulatorEnvironmentVariable,
                                           QByteArray::fromStdString(emulatorPath.string())};
    binding::EngineBinding binding{std::vector<std::string>{DISCWRIGHT_LIBRARY_PATH}};
    drives::BoundEngine engine{binding};
};

} // namespace drivestest
