#pragma once
// The process-wide state both programs share: the program context, the UI gate, the
// shell's state and the recorders. One instance per program run, created before the windows
// and passed by reference.
//
// Everything is owned by the user-interface thread. What one action learns while it runs
// (its stop request, its engine step's result, its error counts) is in its ActionRun.

#include "core/Program.h"
#include "core/ProgramContext.h"
#include "core/RecorderSet.h"
#include "core/ShellState.h"
#include "core/UiGate.h"

namespace core {

class AppState {
public:
    explicit AppState(Program program = Program::Main) : context(program) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    ProgramContext context;
    UiGate gate;
    ShellState shell;

    RecorderSets recorders;
};

} // namespace core
