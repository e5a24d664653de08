#include "engine/object/EngineEnvironment.h"

#include "engine/image/PosixSourceFiles.h"
#include "engine/object/EngineVersion.h"

#include "base/VirtualClock.h"

#include <cstdlib>
#include <cstring>

namespace dw {

namespace {

// One virtual clock for the whole process: the engine object lives as long as the library.
base::Clock& virtualClock() {
    static base::VirtualClock clock;
    return clock;
}

} // namespace

EngineEnvironment EngineEnvironment::ofProcess() {
    EngineEnvironment environment;
    environment.device = DeviceEnvironment::ofProcess();
    environment.device.versionText = engineVersionText();
    if (const char* on = std::getenv(kVirtualTimeVariable); on && std::strcmp(on, "1") == 0)
        environment.device.clock = &virtualClock();

    environment.sourceFiles = std::make_unique<PosixSourceFiles>();
    return environment;
}

} // namespace dw
