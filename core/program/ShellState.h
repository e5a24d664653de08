#pragma once
// The main window shell's own state: which action page the running action writes to,
// whether a drive or an erase is at work, the restore error list's visibility, whether
// the window has been activated, and the erase prompt's "skip blank discs" box, which it
// shows again as the user left it. Owned by the shell; the drivers of the actions on its
// pages read and set it.

#include <cstdint>

namespace core {

// The action pages whose event, output and error grids an action writes to.
enum class ActionPage : std::int16_t { Backup = 0, Restore = 1, Erase = 2 };

struct ShellState {
    ActionPage eventPage = ActionPage::Backup;
    bool driveInUse = false;
    bool eraseInProgress = false;
    bool restoreErrorsShown = false;
    bool mainActivated = false;
    bool skipBlankDiscs = false;
};

} // namespace core
