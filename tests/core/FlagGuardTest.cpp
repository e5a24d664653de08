/*
 * Checks that FlagGuard sets a UiGate flag for one scope and then puts back the value it found,
 * not a fixed one. The nested-dialog test shows why this matters: a dialog opened during a run
 * must leave the run's flags as they were when it closes. Further tests cover early returns,
 * exceptions and a guard that holds false, and a last test checks the start state of
 * TestProgramState and the shared constants.
 */
#include "core/program/FlagGuard.h"
#include "core/program/ProgramWide.h"
#include "core/testing/TestProgramState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using core::FlagGuard;
using core::TestProgramState;

// The device dialog as the main window opens it: both flags held while it is up.
void openDeviceDialog(TestProgramState& state, bool& sawTaskInProgress) {
    // Each guard records the flag's value on entry, so on return both flags go back to what they
    // were, not to false.
    FlagGuard modal(state.gate.modalDialogOpen);
    FlagGuard task(state.gate.taskInProgress);
    sawTaskInProgress = state.gate.taskInProgress;
}

TEST(FlagGuard, NestedDialogLeavesTheRunningActionsFlags) {
    TestProgramState state;
    bool sawTask = false;
    {
        FlagGuard next(state.gate.modalDialogOpen); // the Next button holds it for its whole call
        FlagGuard task(state.gate.taskInProgress);  // the backup request
        FlagGuard busy(state.gate.actionBusy);      // the run
        state.gate.modalDialogOpen = false;         // the drive check clears it plainly
        openDeviceDialog(state, sawTask);
        EXPECT_TRUE(sawTask);
        EXPECT_TRUE(state.gate.taskInProgress) << "the dialog must not end the action's span";
        EXPECT_TRUE(state.gate.actionBusy);
        EXPECT_FALSE(state.gate.modalDialogOpen) << "no dialog is up while the run goes on";
    }
    // Leaving the scope ends the guards in reverse order, and each restores the false it found.
    EXPECT_FALSE(state.gate.taskInProgress);
    EXPECT_FALSE(state.gate.actionBusy);
    EXPECT_FALSE(state.gate.modalDialogOpen);

    // Outside any action the same dialog sets and clears both flags.
    openDeviceDialog(state, sawTask);
    EXPECT_TRUE(sawTask);
    EXPECT_FALSE(state.gate.taskInProgress);
    EXPECT_FALSE(state.gate.modalDialogOpen);
}

// The flag is restored in the destructor, so it comes back on an early return and during stack
// unwinding alike.
TEST(FlagGuard, EarlyReturnsAndErrorsRestoreTheFlag) {
    TestProgramState state;
    const auto refuseEarly = [&state]() {
        FlagGuard busy(state.gate.actionBusy);
        // The guard has already set the flag, so this test always passes and the lambda returns at
        // once.
        if (state.gate.actionBusy)
            return;
    };
    refuseEarly();
    EXPECT_FALSE(state.gate.actionBusy);

    EXPECT_THROW(
        {
            FlagGuard busy(state.gate.actionBusy);
            throw std::runtime_error("failed inside the span");
        },
        std::runtime_error);
    EXPECT_FALSE(state.gate.actionBusy);

    state.gate.mainWindowHidden = true;
    {
        // The second argument is the value held for the scope; the true found on entry comes back
        // afterwards.
        FlagGuard shown(state.gate.mainWindowHidden, false);
        EXPECT_FALSE(state.gate.mainWindowHidden);
    }
    EXPECT_TRUE(state.gate.mainWindowHidden);
}

TEST(TestProgramState, StartsWithTheValuesOfAFreshRun) {
    const TestProgramState state(core::Program::RestoreKit);
    EXPECT_EQ(state.context.program(), core::Program::RestoreKit);
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress || state.gate.modalDialogOpen);
    EXPECT_EQ(core::kInvalidNameChars, QStringLiteral("./\\:*?\"<>|"));
    EXPECT_EQ(core::kMaxIsoFileSize, 2147483648LL);
    EXPECT_EQ(core::kRestoreKitInstallerName, QStringLiteral("_Mendloft_Installer.exe"));
}

} // namespace
