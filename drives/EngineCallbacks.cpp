/*
 * Hands the engine's callbacks to the running action's run: a done call ends its step, failed when
 * the low 16 bits are nonzero, and a file error is counted.
 */
#include "drives/EngineCallbacks.h"

#include "core/program/ActionRun.h"

namespace drives {

void onEngineDone(std::int32_t failed, std::int32_t userData) {
    core::RunningAction::finishStep(userData, (failed & 0xFFFF) != 0 ? core::StepEnd::EngineFailed
                                                                     : core::StepEnd::Succeeded);
}

void onEngineFileError(std::int32_t, std::int32_t userData) {
    core::RunningAction::countFileError(userData);
}

} // namespace drives
