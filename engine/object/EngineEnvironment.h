#pragma once
// What the engine object takes from its surroundings: the device object's environment (clock,
// kernel roots, the emulated recorder's folder, the command log) and the source files the
// burns read. The shared library takes them from the process; tests assemble their own.
//
// Two test-only environment variables of the shared library serve the programs' end-to-end
// tests, which use the real library:
//   DISCWRIGHT_TEST_VIRTUAL_TIME=1     every wait of the engine (drive polls, write retries)
//                                      passes at once on a virtual clock (read here);
//   DISCWRIGHT_TEST_SOURCE_FAULTS=...  source files that fail to open or to read, or that
//                                      change while they are read: only the library of a test
//                                      build reads it (api/EngineInstance.cpp,
//                                      FaultInjectingSourceFiles); a release build has no such
//                                      seam.

#include "engine/device/DeviceEnvironment.h"
#include "engine/image/SourceFiles.h"

#include <memory>

namespace dw {

inline constexpr const char* kVirtualTimeVariable = "DISCWRIGHT_TEST_VIRTUAL_TIME";

struct EngineEnvironment {
    DeviceEnvironment device;
    std::unique_ptr<SourceFiles> sourceFiles;

    // The process's own, with the virtual-time variable applied.
    static EngineEnvironment ofProcess();
};

} // namespace dw
