#include "shell/TaskPaneCommands.h"

#include "core/system/CompletionSound.h"
#include "shell/PageController.h"
#include "shell/TaskPaneItems.h"
#include "shell/TrayController.h"

namespace core {

void TaskPaneCommands::EXBar_ItemClick(const QString& key) {
    const QString task = key.toUpper();
    if (task == kTaskBackupKey)
        pages_.doTask01(false);
    else if (task == kTaskRestoreKey)
        pages_.doTask02();
    else if (task == kTaskScheduleKey)
        pages_.doTask03();
    else if (task == kTaskEraseKey)
        pages_.OpenEraseTask();
    else if (task == kTaskDefaultKey)
        pages_.doDefault();
}

void TaskPaneCommands::OPChk_Click(int index, bool ticked) {
    if (index == 0) {
        s_.context.editSettings().PlaySound = ticked;
        if (ticked)
            s_.sound.play();
    } else if (index == 1) {
        s_.context.editSettings().SystemTray = ticked;
        tray_.systemTrayOptionChanged();
    }
}

} // namespace core
