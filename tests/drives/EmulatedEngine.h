#pragma once
// Emulated recorders E and F (DVD) and G (CD only), the engine library bound by name as the
// program binds it (loaded at the first call), and the disc reader over the recorders' discs. On
// virtual time unless a test needs the engine and a paced drive to take real time. Given an
// emulator folder that holds its recorders already, the engine uses that one instead.

#include "binding/EngineBinding.h"
#include "core/discs/DiscfsAccess.h"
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
        if (!existingFolder) {
            emu::Emulator emulator(emulatorPath);
            for (const auto& [letter, model] :
                 {std::pair{'E', "dvd-rw"}, std::pair{'F', "dvd-rw"}, std::pair{'G', "cd-rw"}}) {
                emu::DriveConfig config;
                config.letter = letter;
                config.model = model;
                emulator.addDrive(config);
            }
        }
        // The drives are there now: the reader's letters are read once, as at a program's start.
        discReader = std::make_unique<core::DiscfsAccess>(
            discfs::DriveLetterMap::build({folder / "no-sys", folder / "no-dev"}, emulatorPath));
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
    std::unique_ptr<core::DiscfsAccess> discReader;
};

} // namespace drivestest
