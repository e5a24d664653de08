/*
 * Builds the tray icon's fixed menu and its tip, and decides whether each item is enabled or
 * visible from a snapshot of the window's state taken when the menu opens. The item list is built
 * once, on the first call, and the same list is returned on every call after that.
 */
#include "shell/TrayMenu.h"

namespace shell {

const core::MenuItems& trayMenuItems() {
    using I = TrayItem;
    // A function-local static, built on the first call only, so the returned reference stays valid
    // for the program's life. The separators take 100 to 102, clear of the item values that count
    // up from 1.
    static const core::MenuItems items{
        core::menuEntry(I::Open, "&Open Hoardwell to DVD"),
        core::menuEntry(I::Hide, "&Minimize to system tray"),
        core::menuSeparator(100),
        core::menuEntry(I::Backup, "&Backup to Disc"),
        core::menuEntry(I::Restore, "&Restore from Disc"),
        core::menuEntry(I::Schedule, "Backup &Schedule"),
        core::menuSeparator(101),
        core::menuEntry(I::Settings, "&Settings"),
        core::menuEntry(I::Device, "&Device Settings..."),
        core::menuEntry(I::Default, "Default Op&tions..."),
        core::menuSeparator(102),
        core::menuEntry(I::Exit, "E&xit"),
    };
    return items;
}

QString trayTip() {
    return QStringLiteral("Hoardwell to DVD 2.0");
}

core::ItemState trayItemState(TrayItem item, const TrayMenuContext& context) {
    const bool hidden = context.mainWindowHidden;
    // A task item opens its page unless that page already shows in the window.
    const auto taskItem = [&](core::MainPage page) {
        // Example: Backup while the Backup page shows in a visible window and no task runs gives
        // page == Backup and hidden false, so the item is disabled. With the window hidden, the
        // same item is enabled.
        return !context.taskInProgress && (context.page != page || hidden);
    };
    core::ItemState state;
    switch (item) {
    case TrayItem::Open:
        // Open is enabled only while the window is hidden, and Hide only while it shows. Hide is
        // visible at all only when systemTray is set.
        state.enabled = hidden;
        break;
    case TrayItem::Hide:
        state.enabled = !hidden;
        state.visible = context.systemTray;
        break;
    case TrayItem::Backup:
        state.enabled = taskItem(core::MainPage::Backup);
        break;
    case TrayItem::Restore:
        state.enabled = taskItem(core::MainPage::Restore);
        break;
    case TrayItem::Schedule:
        state.enabled = taskItem(core::MainPage::Schedule);
        break;
    case TrayItem::Settings:
    case TrayItem::Exit:
        state.enabled = !context.taskInProgress;
        break;
    case TrayItem::Device:
    case TrayItem::Default:
        // Device and Default keep ItemState's initial values, apart from the quiet rule below.
        break; // inside the submenu, which follows "&Settings"
    }
    // Applied after the switch, so quiet overrides every case, including Device and Default.
    if (context.quiet)
        state.enabled = false;
    return state;
}

} // namespace shell
