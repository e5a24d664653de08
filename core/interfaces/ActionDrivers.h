#pragma once
// The action drivers the main window starts, and the ready summary they write into an
// action page's event list. The drives subsystem implements them.

#include "core/program/ShellState.h"

namespace core {

class ActionDrivers {
public:
    virtual ~ActionDrivers() = default;

    // Run inside the start button's click; they return when the action has ended.
    virtual void startBackup() = 0;
    virtual void startErase() = 0;

    // The ready summary of an action page; nothing unless that page shows.
    virtual void showActionSummary(ActionPage page) = 0;
    // The report of the collected plan on the backup page.
    virtual void reportBackupPlan() = 0;

    // The backup's plan is collected on this visit of the burn step (none where the
    // program has no backup page).
    virtual bool backupPlanCollected() const { return false; }
    // Entering the burn step: the next backup collects its plan again.
    virtual void forgetBackupCollection() {}
};

} // namespace core
