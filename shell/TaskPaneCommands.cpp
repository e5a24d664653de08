/*
 * Turns the task pane's clicks into PageController calls by key, and its two option boxes into
 * settings changes.
 */
#include "shell/TaskPaneCommands.h"

#include "core/system/CompletionSound.h"
#include "shell/PageController.h"
#include "shell/TaskPaneItems.h"
#include "shell/TrayController.h"

namespace shell {

void TaskPaneCommands::openTaskPaneItem(const QString& key) {
    // Upper-casing lets "task01" and "TASK01" open the same page.
    const QString task = key.toUpper();
    if (task == kTaskBackupKey)
        pages_.openBackupTask(false);
    else if (task == kTaskRestoreKey)
        pages_.openRestoreTask();
    else if (task == kTaskScheduleKey)
        pages_.openScheduleTask();
    else if (task == kTaskEraseKey)
        pages_.openEraseTask();
    else if (task == kTaskDefaultKey)
        pages_.openDefaultOptions();
}

void TaskPaneCommands::optionTicked(int index, bool ticked) {
    if (index == 0) {
        s_.context.editSettings().PlaySound = ticked;
        if (ticked)
            s_.sound.play();
    } else if (index == 1) {
        // The setting changes first because systemTrayOptionChanged reads it to decide between
        // adding and removing the icon.
        s_.context.editSettings().SystemTray = ticked;
        tray_.systemTrayOptionChanged();
    }
}

} // namespace shell
