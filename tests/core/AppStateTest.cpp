#include "core/AppState.h"
#include "core/FlagGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using core::AppState;
using core::FlagGuard;

// The device dialog as the main window opens it: both flags held while it is up.
void openDeviceDialog(AppState& state, bool& sawTaskInProgress) {
    FlagGuard modal(state.ModalDialogOpen);
    FlagGuard task(state.TaskInProgress);
    sawTaskInProgress = state.TaskInProgress;
}

TEST(FlagGuard, NestedDialogLeavesTheRunningActionsFlags) {
    AppState state;
    bool sawTask = false;
    {
        FlagGuard next(state.ModalDialogOpen); // the Next button holds it for its whole call
        FlagGuard task(state.TaskInProgress);  // the backup request
        FlagGuard busy(state.ActionBusy);      // the run
        state.ModalDialogOpen = false;         // the drive check clears it plainly
        openDeviceDialog(state, sawTask);
        EXPECT_TRUE(sawTask);
        EXPECT_TRUE(state.TaskInProgress) << "the dialog must not end the action's span";
        EXPECT_TRUE(state.ActionBusy);
        EXPECT_FALSE(state.ModalDialogOpen) << "no dialog is up while the run goes on";
    }
    EXPECT_FALSE(state.TaskInProgress);
    EXPECT_FALSE(state.ActionBusy);
    EXPECT_FALSE(state.ModalDialogOpen);

    // Outside any action the same dialog sets and clears both flags.
    openDeviceDialog(state, sawTask);
    EXPECT_TRUE(sawTask);
    EXPECT_FALSE(state.TaskInProgress);
    EXPECT_FALSE(state.ModalDialogOpen);
}

TEST(FlagGuard, EarlyReturnsAndErrorsRestoreTheFlag) {
    AppState state;
    const auto refuseEarly = [&state]() {
        FlagGuard busy(state.ActionBusy);
        if (state.ActionBusy)
            return;
    };
    refuseEarly();
    EXPECT_FALSE(state.ActionBusy);

    EXPECT_THROW(
        {
            FlagGuard busy(state.ActionBusy);
            throw std::runtime_error("failed inside the span");
        },
        std::runtime_error);
    EXPECT_FALSE(state.ActionBusy);

    state.MainWindowHidden = true;
    {
        FlagGuard shown(state.MainWindowHidden, false);
        EXPECT_FALSE(state.MainWindowHidden);
    }
    EXPECT_TRUE(state.MainWindowHidden);
}

TEST(AppState, StartsWithTheValuesOfAFreshRun) {
    const AppState state(core::Program::RestoreKit);
    EXPECT_EQ(state.program, core::Program::RestoreKit);
    EXPECT_FALSE(state.ActionBusy || state.TaskInProgress || state.ModalDialogOpen);
    EXPECT_EQ(state.InvalidNameChars, QStringLiteral("./\\:*?\"<>|"));
    EXPECT_EQ(state.MaxIsoFileSize, 2147483648LL);
    EXPECT_EQ(state.MLoft, QStringLiteral("_Mendloft_Installer.exe"));
}

} // namespace
