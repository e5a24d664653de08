#pragma once
// The machine's recorders as the engine and the drive-letter map give them: starting the
// engine's listing anew and scanning its recorders into a drive list.

#include "core/program/Program.h"
#include "drives/RecorderList.h"

namespace drives {

class Engine;

class Recorders {
public:
    // mountIds: gives the identifiers of the drive letters as they are at each scan.
    explicit Recorders(Engine& engine, std::function<MountIdLookup()> mountIds = systemMountIds,
                       core::Program program = core::Program::Main)
        : engine_(engine), mountIds_(std::move(mountIds)), program_(program) {}

    Engine& engine() { return engine_; }

    // Lists the recorders anew in the engine (its own transport, no ASPI library) and, when
    // it found any, sets its read-ahead cache to 64 MiB. The engine's answer, 1 or 0; callers
    // decide on the drive list scanned next, not on this. The restore kit never sets the
    // engine up again: it answers 1 without a call, so the engine keeps the recorder table it
    // built when it was loaded and its default cache.
    int initializeEngine();

    // The recorders of the engine's current device table.
    core::RecorderSet enumerateRecorders();

private:
    Engine& engine_;
    std::function<MountIdLookup()> mountIds_;
    core::Program program_;
};

} // namespace drives
