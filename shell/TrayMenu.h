#pragma once
// The tray icon's menu: its items, and the rule that enables them when the menu opens.

#include "core/interfaces/MainPage.h"
#include "core/interfaces/MenuItem.h"

namespace shell {

enum class TrayItem {
    Open = 1,
    Hide,
    Backup,
    Restore,
    Schedule,
    Settings, // the submenu holding the next two items
    Device,
    Default,
    Exit,
};

// The menu in order: "&Settings" is followed by its two items, which the menu shows as
// its submenu. Separators have identifiers from 100 on.
const core::MenuItems& trayMenuItems();

// The icon's tip.
QString trayTip();

struct TrayMenuContext {
    bool mainWindowHidden = false;
    bool systemTray = false;
    bool taskInProgress = false;
    // While a modal dialog of the main window is up or a tray command is still running,
    // the menu offers nothing: on a desktop whose panel shows the menu by itself the
    // program cannot keep it closed.
    bool quiet = false;
    core::MainPage page = core::MainPage::Start;
};

core::ItemState trayItemState(TrayItem item, const TrayMenuContext& context);

} // namespace shell
