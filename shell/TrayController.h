#pragma once
// The tray host: an object without a window that lives from start to exit. It shows the
// main window when the program starts, owns the tray icon and its menu, and carries out
// the exit command. The icon exists while the tray option is on and the desktop has a
// tray; its id is 1 whenever it exists.

#include "shell/ShellServices.h"
#include "shell/TrayMenu.h"

#include <QString>

namespace shell {

class MainWindowLifecycle;
class PageController;

class TrayController {
public:
    TrayController(const ShellServices& services, PageController& pages, MainWindowLifecycle& main)
        : s_(services), pages_(pages), main_(main) {}

    // The first activation, once the event loop runs: shows the main window (its first
    // activation), then opens the device settings when still no drive is configured.
    void windowActivated();

    // A click on the icon (left button): shows and focuses a hidden main window. Nothing
    // while a command of the menu still runs.
    void iconClicked();

    // The menu: the state of each item as it opens, and a chosen item.
    core::ItemState menuItemState(TrayItem item) const;
    void menuItemChosen(TrayItem item);

    void addTrayIcon();
    void removeTrayIcon();
    int iconId() const { return iconId_; }
    bool iconShown() const { return iconId_ != 0; }
    // An icon operation for an id the host did not add is not made.
    void modifySystemTrayTip(int id, const QString& tip);

    // The tray option changed: adds or removes the icon.
    void systemTrayOptionChanged();

    // The exit command: ends the program unless the main window refused to close.
    void exitProgram();

    // Refused while an action is busy; removes the icon.
    bool unloadTrayHost();
    bool isUnloaded() const { return unloaded_; }

    void showMainWindow();
    void hideMainWindow();

private:
    ShellServices s_;
    PageController& pages_;
    MainWindowLifecycle& main_;
    int iconId_ = 0;
    bool hostActivated_ = false;
    bool commandRunning_ = false; // a menu command runs (with the dialogs it opens)
    bool unloaded_ = false;
};

} // namespace shell
