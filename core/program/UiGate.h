#pragma once
// The flags that decide whether the main window takes a click: an action is running, a
// task is in progress, a modal dialog is up, the user asked to exit, the window is hidden
// in the tray. Owned by the main window's shell and handed only to what gates or opens
// on clicks. Spans that set actionBusy, taskInProgress or modalDialogOpen use FlagGuard.

namespace core {

struct UiGate {
    bool actionBusy = false;
    bool taskInProgress = false;
    bool modalDialogOpen = false;
    bool exitRequested = false;
    bool mainWindowHidden = false;
};

} // namespace core
