#pragma once
// The two context menus of the main window: "Backup", popped up by the contents grid of
// the backup page, and "Restore", popped up by the restore tree. The grid that pops a
// menu up decides which items are enabled; the items themselves test no flag.

#include "core/interfaces/MenuItem.h"

#include <set>

namespace core {

enum class BackupMenuItem {
    SelectItem = 1,
    CreateItem,
    LaunchExplorer,
    ImportM3U,
    Randomize,
    DeleteItem,
    ClearAll,
    OpenJob,
    NewJob,
    SaveJob,
    DeviceSettings,
    DefaultOptions,
};

enum class RestoreMenuItem {
    LoadDisc = 1,
    ReadIndex,
    SelectAll,
    InvertSelect,
    Find,
    FindNext,
    SelectFolder,
    LaunchExplorer,
    DeviceSettings,
    DefaultOptions,
};

// Items in menu order; separators have identifiers from 100 on.
const MenuItems& backupMenuItems();
const MenuItems& restoreMenuItems();
QString backupMenuCaption();
QString restoreMenuCaption();

// The items a page disables when it pops its menu up; every other item is enabled.
using DisabledBackupItems = std::set<BackupMenuItem>;
using DisabledRestoreItems = std::set<RestoreMenuItem>;

} // namespace core
