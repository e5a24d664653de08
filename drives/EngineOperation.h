#pragma once
// An engine operation as the actions wait for it: the engine writes or erases on threads of
// its own and reports the end through onEngineDone, which the user-interface thread waits
// for while it lets events through; after the callback the engine's threads may still be
// finishing, so the drive is touched again only once the engine reports idle.

#include "core/program/ActionRun.h"

#include <chrono>

namespace core {
class EventPump;
} // namespace core

namespace drives {

class Engine;

// How long a wait lets events through between two looks at the engine.
inline constexpr std::chrono::milliseconds kEngineWaitSlice{50};

// Starts the erase of the disc in the selected drive with onEngineDone (quick: -1, full: 0).
// False when the engine did not start it: no callback follows.
bool startEraseDisc(Engine& engine, bool quick);

// Lets events through until the completion callback has ended the run's step; then how it
// ended.
core::StepEnd waitForOperationDone(const core::ActionRun& run, core::EventPump& pump);

// Lets events through, then asks do_GetState, with events let through before each further
// call, until the engine is idle.
void waitForEngineIdle(Engine& engine, core::EventPump& pump);

} // namespace drives
