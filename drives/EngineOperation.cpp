/*
 * Starts an erase and waits on the user-interface thread, first for the step end that the callback
 * stores and then for the idle engine, letting events through in 50 ms slices.
 */
#include "drives/EngineOperation.h"

#include "core/program/ActionRun.h"
#include "core/system/EventPump.h"
#include "drives/Engine.h"
#include "drives/EngineCallbacks.h"

namespace drives {

bool startEraseDisc(Engine& engine, bool quick) {
    // Only the low 16 bits of the engine's answer tell whether the erase started.
    return (engine.eraseDisc(quick ? -1 : 0, onEngineDone) & 0xFFFF) != 0;
}

core::StepEnd waitForOperationDone(const core::ActionRun& run, core::EventPump& pump) {
    std::optional<core::StepEnd> result;
    while (!(result = run.stepResult()))
        pump.waitFor(kEngineWaitSlice);
    return *result;
}

void waitForEngineIdle(Engine& engine, core::EventPump& pump) {
    pump.processEvents();
    while (engine.getState() != 0)
        pump.waitFor(kEngineWaitSlice);
}

} // namespace drives
