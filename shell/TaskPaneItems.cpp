/*
 * Builds the task pane's table once, as a function-local static, and returns the same vector on
 * every call. The first group holds the four task links; "Backup Scheduler" is the only one whose
 * tip strings are empty, so it has no tip. The second group holds the options panel's holder and
 * the default-options link.
 */
#include "shell/TaskPaneItems.h"

namespace shell {

const std::vector<TaskPaneGroup>& taskPaneGroups() {
    // The holder item shares its group's key, OPTIONS. That key matches none of the five keys
    // openTaskPaneItem compares, so a click on it does nothing.
    static const std::vector<TaskPaneGroup> groups = {
        {QStringLiteral("TASK"),
         QStringLiteral("Select an Action"),
         QStringLiteral("EXPLORERBAR"),
         true,
         {
             {kTaskBackupKey, QStringLiteral("Backup to Disc"), TaskItemKind::Link,
              QStringLiteral("BACKUP"), QStringLiteral("Backup to Disc"),
              QStringLiteral("Edit backup job and burn backup data to discs."), TaskItemLook::Task},
             {kTaskRestoreKey, QStringLiteral("Restore from Disc"), TaskItemKind::Link,
              QStringLiteral("RESTORE"), QStringLiteral("Restore from Disc"),
              QStringLiteral("Read backup index and restore data from backup discs."),
              TaskItemLook::Task},
             {kTaskScheduleKey, QStringLiteral("Backup Scheduler"), TaskItemKind::Link,
              QStringLiteral("SCHEDULE"), QString(), QString(), TaskItemLook::QuietTask},
             {kTaskEraseKey, QStringLiteral("Erase Rewritable Disc"), TaskItemKind::Link,
              QStringLiteral("ERASER"), QStringLiteral("Erase Rewritable Disc"),
              QStringLiteral("Erase CD-RW, DVD-RW, or DVD+RW discs."), TaskItemLook::Task},
         }},
        {kTaskOptionsKey,
         QStringLiteral("Options"),
         QStringLiteral("STAR"),
         false,
         {
             {kTaskOptionsKey, QString(), TaskItemKind::Holder, QString(), QString(), QString(),
              TaskItemLook::Plain},
             {kTaskDefaultKey, QStringLiteral("Default Options..."), TaskItemKind::Link, QString(),
              QString(), QString(), TaskItemLook::Plain},
         }},
    };
    return groups;
}

} // namespace shell
