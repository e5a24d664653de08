#include "shell/RestoreMenuCommands.h"

#include "core/interfaces/RestorePage.h"
#include "core/system/FileManager.h"

namespace core {

DisabledRestoreItems RestoreMenuCommands::opening() const {
    DisabledRestoreItems disabled = s_.page.disabledMenuItems();
    if (!s_.openDefaultOptions)
        disabled.insert(RestoreMenuItem::DefaultOptions);
    return disabled;
}

void RestoreMenuCommands::chosen(RestoreMenuItem item) {
    switch (item) {
    case RestoreMenuItem::LaunchExplorer:
        // The restore tree's items are on the disc, where no file manager reaches.
        openExplorer(QString(), s_.launcher, s_.prompt);
        break;
    case RestoreMenuItem::DeviceSettings:
        s_.openDeviceSettingsDialog();
        break;
    case RestoreMenuItem::DefaultOptions:
        if (s_.openDefaultOptions)
            s_.openDefaultOptions();
        break;
    default:
        s_.page.menuCommand(item);
        break;
    }
}

} // namespace core
