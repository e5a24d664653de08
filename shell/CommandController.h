#pragma once
// The main window's drop-down command buttons and context menus: the state of each item
// as its list opens, and what a chosen item does. Refusals are disabled items; the
// commands report their own failures.

#include "core/interfaces/ContextMenus.h"
#include "shell/CommandMenus.h"
#include "shell/RestoreMenuCommands.h"
#include "shell/ShellServices.h"

namespace shell {

class MainWindowLifecycle;
class PageController;
class TrayController;

class CommandController {
public:
    CommandController(const ShellServices& services, PageController& pages,
                      MainWindowLifecycle& main, TrayController& tray);

    CommandContext context() const;
    core::ItemState itemState(CommandButton button, int id) const;
    void itemChosen(CommandButton button, int id);

    // The context menus: which items the page disables as it pops its menu up, and a
    // chosen item (no flag test of its own).
    core::DisabledBackupItems backupMenuOpening() const;
    void backupMenuChosen(core::BackupMenuItem item);
    core::DisabledRestoreItems restoreMenuOpening() const { return restoreMenu_.opening(); }
    void restoreMenuChosen(core::RestoreMenuItem item) { restoreMenu_.chosen(item); }
    RestoreMenuCommands& restoreMenu() { return restoreMenu_; }

private:
    void fileChosen(int id);
    void helpChosen(int id);

    ShellServices s_;
    PageController& pages_;
    MainWindowLifecycle& main_;
    TrayController& tray_;
    RestoreMenuCommands restoreMenu_;
};

} // namespace shell
