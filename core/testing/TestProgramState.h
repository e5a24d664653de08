#pragma once
// What a running program's root holds for its parts, for tests that build some of those parts
// themselves: the program context, the UI gate, the shell's state and the recorder sets.

#include "core/program/Program.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/program/UiGate.h"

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
