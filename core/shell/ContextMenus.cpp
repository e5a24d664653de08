/*
 * Builds the fixed item lists and captions of the backup and restore pages' context menus. Each
 * item carries its enum value as id plus a caption. Separators carry ids from 100 up and an empty
 * caption. Each list is built on first use and the same instance is returned afterwards.
 */
#include "core/shell/ContextMenus.h"

namespace core {

namespace {

// Casting to int lets both menus' enums share MenuItem; the third field stays empty for every
// entry.
template <typename Item>
MenuItem entry(Item item, const char* caption) {
    return {static_cast<int>(item), QString::fromLatin1(caption), QString()};
}

// An empty caption marks a separator; each menu numbers its separators from 100.
MenuItem separator(int id) {
    return {id, QString(), QString()};
}

} // namespace

const MenuItems& BackupMenuItems() {
    using I = BackupMenuItem;
    static const MenuItems items{
        entry(I::SelectItem, "Select Item..."),
        entry(I::CreateItem, "Create Item"),
        separator(100),
        entry(I::LaunchExplorer, "Launch Windows Explorer"),
        entry(I::ImportM3U, "Import M3U file list..."),
        entry(I::Randomize, "Randomize Items Order"),
        separator(101),
        entry(I::DeleteItem, "Delete Item"),
        entry(I::ClearAll, "Clear All Items"),
        separator(102),
        entry(I::OpenJob, "Open Job..."),
        entry(I::NewJob, "New Job"),
        entry(I::SaveJob, "Save Job..."),
        separator(103),
        entry(I::DeviceSettings, "Device Settings..."),
        entry(I::DefaultOptions, "Default Options..."),
    };
    return items;
}

const MenuItems& RestoreMenuItems() {
    using I = RestoreMenuItem;
    // Uses the same separator ids, 100 to 102, as the backup list.
    static const MenuItems items{
        entry(I::LoadDisc, "Load Disc..."),
        entry(I::ReadIndex, "Read Index"),
        separator(100),
        entry(I::SelectAll, "Select All"),
        entry(I::InvertSelect, "Invert Select"),
        entry(I::Find, "Find..."),
        entry(I::FindNext, "Find Next"),
        separator(101),
        entry(I::SelectFolder, "Select Restoration Folder..."),
        entry(I::LaunchExplorer, "Launch Windows Explorer"),
        separator(102),
        entry(I::DeviceSettings, "Device Settings..."),
        entry(I::DefaultOptions, "Default Options..."),
    };
    return items;
}

QString BackupMenuCaption() {
    return QStringLiteral("Backup");
}

QString RestoreMenuCaption() {
    return QStringLiteral("Restore");
}

} // namespace core
