#pragma once
// Everything the device object takes from its surroundings, so tests can replace each part:
// the clock for its waits, where the kernel lists drives, the emulated recorder's folder, the
// command log's path, the engine's version text and the way transports are opened.

#include "base/Clock.h"
#include "discfs/SystemRoots.h"
#include "engine/device/TransportFactory.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dw {

struct DeviceEnvironment {
    base::Clock* clock = &base::Clock::steady();
    discfs::SystemRoots roots;
    std::optional<std::filesystem::path> emulatorFolder;
    std::filesystem::path commandLogPath; // empty: CommandLog::defaultPath() at each opening
    std::string versionText = "Discwright";
    std::shared_ptr<TransportFactory> transports = std::make_shared<SystemTransportFactory>();

    // The process's own: /sys and /dev, and the folder DISCWRIGHT_EMULATOR names.
    static DeviceEnvironment ofProcess();
};

} // namespace dw
