#pragma once
// What a running program's root holds for its parts, for tests that build some of those parts
// themselves: the program context, the UI gate, the shell's state and the recorder sets.

#include "core/Program.h"
#include "core/ProgramContext.h"
#include "core/RecorderSet.h"
#include "core/ShellState.h"
#include "core/UiGate.h"

namespace core {

struct TestProgramState {
    explicit TestProgramState(Program program = Program::Main) : context(program) {}
    TestProgramState(const TestProgramState&) = delete;
    TestProgramState& operator=(const TestProgramState&) = delete;

    ProgramContext context;
    UiGate gate;
    ShellState shell;
    RecorderSets recorders;
};

} // namespace core
