#pragma once
// The check before every action that its recorders are there and can write the job's disc
// type; when they cannot, the device settings open once for the user to mend them.

#include "core/program/ShellState.h"

#include <functional>

namespace core {
class ActionDrivers;
class DriveServices;
class MessagePrompt;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace job {
class BackupJob;
}

namespace drives {

struct ActionServices;

struct DriveReadyServices {
    core::UiGate& gate; // modalDialogOpen around the device settings
    const core::RecorderSets& recorders;
    core::DriveServices& drives;
    core::MessagePrompt& prompt;
    core::ActionDrivers& actions; // the page's summary after a change of the drives
    // The main window's device settings command.
    std::function<void()> openDeviceSettingsDialog;
    // The backup page's job, whose disc type the backup's drives must write; null where
    // there is none.
    const job::BackupJob* job;
};

// True when the check passes, at once or after the device settings. Otherwise false: with
// no drive configured after the device settings, with the message "Drive not ready, unable
// to run the action."; with drives configured that still fail, silently (a check of the DVD
// types has named the drives). modalDialogOpen ends up clear.
bool ensureDriveReady(const DriveReadyServices& services, core::ActionPage page);

// The check's share of a drives' action's services, with the page's action drivers and job.
DriveReadyServices driveReadyServices(const ActionServices& services, core::ActionDrivers& actions,
                                      const job::BackupJob* job);

} // namespace drives
