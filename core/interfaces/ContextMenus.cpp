/*
 * Builds the item lists and captions of the backup and restore context menus. Each list is a
 * function-local static, built on the first call and kept until the program ends, so the returned
 * references stay valid.
 */
#include "core/interfaces/ContextMenus.h"

namespace core {

const MenuItems& backupMenuItems() {
    using I = BackupMenuItem;
    // Entries stand in menu order. Separators take 100, 101 and so on, above every item value, so
    // no separator shares an item's identifier.
    static const MenuItems items{
        menuEntry(I::SelectItem, "Select Item..."),
        menuEntry(I::CreateItem, "Create Item"),
        menuSeparator(100),
        menuEntry(I::LaunchExplorer, "Open in File Manager"),
        menuEntry(I::ImportM3U, "Import M3U file list..."),
        menuEntry(I::Randomize, "Randomize Items Order"),
        menuSeparator(101),
        menuEntry(I::DeleteItem, "Delete Item"),
        menuEntry(I::ClearAll, "Clear All Items"),
        menuSeparator(102),
        menuEntry(I::OpenJob, "Open Job..."),
        menuEntry(I::NewJob, "New Job"),
        menuEntry(I::SaveJob, "Save Job..."),
        menuSeparator(103),
        menuEntry(I::DeviceSettings, "Device Settings..."),
        menuEntry(I::DefaultOptions, "Default Options..."),
    };
    return items;
}

const MenuItems& restoreMenuItems() {
    using I = RestoreMenuItem;
    // As in the backup menu, separators are numbered 100 to 102, above the highest item value of
    // 10.
    static const MenuItems items{
        menuEntry(I::LoadDisc, "Load Disc..."),
        menuEntry(I::ReadIndex, "Read Index"),
        menuSeparator(100),
        menuEntry(I::SelectAll, "Select All"),
        menuEntry(I::InvertSelect, "Invert Select"),
        menuEntry(I::Find, "Find..."),
        menuEntry(I::FindNext, "Find Next"),
        menuSeparator(101),
        menuEntry(I::SelectFolder, "Select Restoration Folder..."),
        menuEntry(I::LaunchExplorer, "Open in File Manager"),
        menuSeparator(102),
        menuEntry(I::DeviceSettings, "Device Settings..."),
        menuEntry(I::DefaultOptions, "Default Options..."),
    };
    return items;
}

QString backupMenuCaption() {
    return QStringLiteral("Backup");
}

QString restoreMenuCaption() {
    return QStringLiteral("Restore");
}

} // namespace core
