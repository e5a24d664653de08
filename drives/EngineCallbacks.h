#pragma once
// The program's two procedures that the engine calls back on its own threads at the end of
// a burn or an erase and for each unreadable source file. The engine passes no more than an
// int, so they find the running action's run through the one pointer core::RunningAction
// keeps, and only store into its atomic values.

#include <cstdint>

namespace drives {

// The completion: the step of the run userData names has failed when the low 16 bits of
// failed are not 0; stored together with "done" (core::RunningAction::finishStep).
void onEngineDone(std::int32_t failed, std::int32_t userData);

// One more unreadable source file for the run userData names. The engine's preset answer, to skip
// the file and go on, stands: this never answers otherwise.
void onEngineFileError(std::int32_t systemError, std::int32_t userData);

// A callback that comes while no action runs, or for a run that has ended, changes nothing.

} // namespace drives
