/*
 * Defines the tray icon's menu: its items and captions, its tip, and which items are enabled or
 * visible for the window and task state that the caller passes in. Item ids are the TrayItem
 * values; separators use 100 and up.
 */
#include "core/shell/TrayMenu.h"

namespace core {

namespace {

MenuItem entry(TrayItem item, const char* caption) {
    return {static_cast<int>(item), QString::fromLatin1(caption), QString()};
}

MenuItem separator(int id) {
    return {id, QString(), QString()};
}

} // namespace

const MenuItems& TrayMenuItems() {
    using I = TrayItem;
    static const MenuItems items{
        entry(I::Open, "&Open Hoardwell to DVD"),
        entry(I::Hide, "&Minimize to system tray"),
        separator(100),
        entry(I::Backup, "&Backup to Disc"),
        entry(I::Restore, "&Restore from Disc"),
        entry(I::Schedule, "Backup &Schedule"),
        separator(101),
        entry(I::Settings, "&Settings"),
        entry(I::Device, "&Device Settings..."),
        entry(I::Default, "Default Op&tions..."),
        separator(102),
        entry(I::Exit, "E&xit"),
    };
    return items;
}

QString TrayTip() {
    return QStringLiteral("Hoardwell to DVD 2.0");
}

ItemState TrayItemState(TrayItem item, const TrayMenuContext& context) {
    const bool hidden = context.mainWindowHidden;
    // A task item opens its page unless that page already shows in the window.
    const auto taskItem = [&](MainPage page) {
        // Example: with the Backup page showing in a visible window, Backup is disabled; once the
        // window is hidden it is enabled; during a task it is always disabled.
        return !context.taskInProgress && (context.page != page || hidden);
    };
    ItemState state;
    switch (item) {
    case TrayItem::Open:
        // Open is enabled exactly when the window is hidden and Hide exactly when it shows, so
        // only one of the two is usable at a time.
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
