#pragma once
// The restore page as the main window's rules see it: what opening the page, its wizard
// steps, its start button and its context menu ask of the restore subsystem.

#include "core/interfaces/ContextMenus.h"

#include <QString>

namespace core {

class RestorePage {
public:
    virtual ~RestorePage() = default;

    // Opening the page: the target cell, its free space, the options from their defaults,
    // the page's reset, the focus on its load-disc button.
    virtual void setRestoreTarget(const QString& folder) = 0;
    virtual void showRestoreTargetFreeSpace() = 0;
    virtual void applyRestoreDefaults(bool skipOpen, bool skipSystem, int replaceMode) = 0;
    virtual void resetRestorePage() = 0;
    virtual void focusLoadDisc() = 0;
    virtual void updateRestoreButtons() = 0;

    // The page's part of a wizard step change, once the window has accepted it.
    virtual void showRestoreStep(int step) = 0;
    // The start button on the last step.
    virtual void startRestore() = 0;

    // The start page's clean-up: the index text and the restore tree emptied.
    virtual void clearIndexAndTree() = 0;

    // The context menu of the restore tree (every item but the explorer, device and
    // default-options items).
    virtual DisabledRestoreItems disabledMenuItems() const = 0;
    virtual void menuCommand(RestoreMenuItem item) = 0;
};

} // namespace core
