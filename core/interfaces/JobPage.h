#pragma once
// The backup page's job as the main window's rules see it: the job commands, the page's
// own buttons that its context menu presses, and the clean-ups of the start page. The
// program implements it over the job subsystem, so the core does not depend on it.

#include "core/interfaces/ContextMenus.h"

#include <QString>

namespace core {

class JobPage {
public:
    virtual ~JobPage() = default;

    // A fresh job on the backup page unless it shows (or when forced).
    virtual void openBackupTask(bool force) = 0;
    // Asks to save a changed job; false when the caller must not go on.
    virtual bool confirmSaveJobChanges() = 0;
    virtual void newJobCommand() = 0;
    // "" asks for the file.
    virtual void openJobFile(const QString& path) = 0;
    virtual void saveJobCommand() = 0;
    // The page's "Save Job" button (ignored while an action is busy), and whether it is
    // enabled: File > Save Backup Job follows it.
    virtual void saveJobButton() = 0;
    virtual bool saveJobEnabled() const = 0;

    // The start page's clean-up: the contents grid and the plan to their caption rows,
    // and the temporary files of the backup index.
    virtual void clearContentsAndPlan() = 0;
    virtual void deleteTempIndexFiles() = 0;

    // The context menu of the contents grid: the items the grid disables when it pops
    // the menu up, and the items that press the page's buttons or run its commands
    // (every item but the explorer, device and default-options items).
    virtual DisabledBackupItems disabledMenuItems() const = 0;
    virtual void menuCommand(BackupMenuItem item) = 0;
    // The folder that holds the selected item's source, for the file manager; "" when no
    // item is selected or its source is no path of this machine.
    virtual QString selectedItemFolder() const = 0;
};

} // namespace core
