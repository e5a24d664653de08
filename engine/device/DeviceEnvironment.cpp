/*
 * Builds the process's own environment; only the emulator folder is looked up, and every other
 * member keeps its default.
 */
#include "DeviceEnvironment.h"

#include "emulator/Emulator.h"

namespace dw {

DeviceEnvironment DeviceEnvironment::ofProcess() {
    DeviceEnvironment environment;
    environment.emulatorFolder = emu::Emulator::folderFromEnvironment();
    return environment;
}

} // namespace dw
