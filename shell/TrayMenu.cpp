#include "shell/TrayMenu.h"

namespace core {

const MenuItems& trayMenuItems() {
    using I = TrayItem;
    static const MenuItems items{
        menuEntry(I::Open, "&Open Hoardwell to DVD"),
        menuEntry(I::Hide, "&Minimize to system tray"),
        menuSeparator(100),
        menuEntry(I::Backup, "&Backup to Disc"),
        menuEntry(I::Restore, "&Restore from Disc"),
        menuEntry(I::Schedule, "Backup &Schedule"),
        menuSeparator(101),
        menuEntry(I::Settings, "&Settings"),
        menuEntry(I::Device, "&Device Settings..."),
        menuEntry(I::Default, "Default Op&tions..."),
        menuSeparator(102),
        menuEntry(I::Exit, "E&xit"),
    };
    return items;
}

QString trayTip() {
    return QStringLiteral("Hoardwell to DVD 2.0");
}

ItemState trayItemState(TrayItem item, const TrayMenuContext& context) {
    const bool hidden = context.mainWindowHidden;
    // A task item opens its page unless that page already shows in the window.
    const auto taskItem = [&](MainPage page) {
        return !context.taskInProgress && (context.page != page || hidden);
    };
    ItemState state;
    switch (item) {
    case TrayItem::Open:
        state.enabled = hidden;
        break;
    case TrayItem::Hide:
        state.enabled = !hidden;
        state.visible = context.systemTray;
        break;
    case TrayItem::Backup:
        state.enabled = taskItem(MainPage::Backup);
        break;
    case TrayItem::Restore:
        state.enabled = taskItem(MainPage::Restore);
        break;
    case TrayItem::Schedule:
        state.enabled = taskItem(MainPage::Schedule);
        break;
    case TrayItem::Settings:
    case TrayItem::Exit:
        state.enabled = !context.taskInProgress;
        break;
    case TrayItem::Device:
    case TrayItem::Default:
        break; // inside the submenu, which follows "&Settings"
    }
    if (context.quiet)
        state.enabled = false;
    return state;
}

} // namespace core
