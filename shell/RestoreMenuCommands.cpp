/*
 * Runs the restore tree's context menu: opening() starts from the page's own disabled set and adds
 * the default-options item when the program gave no handler for it, and chosen() sends the
 * file-manager, device and default-options items to the program's commands.
 */
#include "shell/RestoreMenuCommands.h"

#include "core/interfaces/RestorePage.h"
#include "core/system/FileManager.h"

namespace shell {

core::DisabledRestoreItems RestoreMenuCommands::opening() const {
    core::DisabledRestoreItems disabled = s_.page.disabledMenuItems();
    if (!s_.openDefaultOptions)
        disabled.insert(core::RestoreMenuItem::DefaultOptions);
    return disabled;
}

void RestoreMenuCommands::chosen(core::RestoreMenuItem item) {
    switch (item) {
    case core::RestoreMenuItem::LaunchExplorer:
        // The restore tree's items are on the disc, where no file manager reaches.
        core::openExplorer(QString(), s_.launcher, s_.prompt);
        break;
    case core::RestoreMenuItem::DeviceSettings:
        s_.openDeviceSettingsDialog();
        break;
    case core::RestoreMenuItem::DefaultOptions:
        if (s_.openDefaultOptions)
            s_.openDefaultOptions();
        break;
    // Every other item is the page's own, so the page decides what it does.
    default:
        s_.page.menuCommand(item);
        break;
    }
}

} // namespace shell
