#pragma once
// The process-wide state both programs share: the program context, the UI gate and the
// shell's state, the flags that carry stop and completion signals, the dialog exchange
// values and the recorders found. One instance per program run, created before the
// windows and passed by reference.
//
// Everything is owned by the user-interface thread, except the three values the
// engine's callbacks write on engine threads (OperationDone, ActionAborted,
// FileErrorCount), which are atomic.

#include "core/Program.h"
#include "core/ProgramContext.h"
#include "core/ShellState.h"
#include "core/UiGate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace core {

class AppState {
public:
    explicit AppState(Program program = Program::Main) : context(program) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Which program, its paths and settings; the flags that gate clicks; the main window
    // shell's own state. Held here until every part of the program takes them directly.
    ProgramContext context;
    UiGate gate;
    ShellState shell;

    // Flags of the running action.
    bool StopRequested = false;
    bool LimitExceeded = false;
    std::atomic<bool> OperationDone{false};
    std::atomic<std::int16_t> ActionAborted{0};
    std::atomic<std::int32_t> FileErrorCount{0};

    // Dialog exchange: the caller sets the mode before it opens a dialog; some
    // dialogs hand their answer back through them.
    std::int32_t DialogMode = 0;
    std::int32_t DialogCode = 0;

    // The recorders found (filled by the drives subsystem).
    QString DeviceLetters;             // "E:F:"; "" = no device configured
    std::array<QString, 27> DriveList; // entries 1 to RecorderCount: "E: device name"
    int RecorderCount = 0;
    // The load-disc dialog's answer for a burn: the first backup disc to write and the
    // last one the user chose (only recorded; each ready drive takes the next number).
    int BurnFromDisc = 0;
    int BurnToDisc = 0;

    // The files dropped on the contents list, for the add-data window.
    QStringList DroppedFiles;

    bool ActionPrepared = false;

    // The engine's completion callback: the failure flag is stored before the step
    // is marked done, so a waiter that sees the step done reads this step's result.
    void finishStep(std::int16_t failed);

    // For a waiting loop: the step's result once OperationDone is seen, else nothing.
    std::optional<std::int16_t> stepResult() const;
};

} // namespace core
