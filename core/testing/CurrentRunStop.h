#pragma once
// The user's Stop as a test stands for it: it reaches the running action's run, as the
// window's Stop button does, and a test can see whether that run was asked to stop.

#include "core/program/ActionRun.h"

namespace core {

// The current run has been asked to stop; false between actions.
inline bool currentRunStopped() {
    const ActionRun* run = RunningAction::current();
    return run != nullptr && run->stopRequested();
}

} // namespace core
