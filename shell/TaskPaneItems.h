#pragma once
// What the start page's task pane holds: its two groups with their items, in order.
// The pane is filled once from this table; a click on an item hands its key to the
// task pane's commands.

#include <QString>

#include <vector>

namespace shell {

// A link, or a holder for a panel of controls (the start page's options).
enum class TaskItemKind { Link = 0, Holder = 1 };

// How an item is drawn. Task links carry the task look, the options' link the plain look,
// and "Backup Scheduler", whose page is an empty shell, the look of a task without the
// emphasis of the others.
enum class TaskItemLook { Task, QuietTask, Plain };

struct TaskPaneItem {
    QString key;
    QString caption;
    TaskItemKind kind = TaskItemKind::Link;
    QString iconKey;
    QString tipTitle; // "" when the item has no tip
    QString tipText;
    TaskItemLook look = TaskItemLook::Plain;
};

struct TaskPaneGroup {
    QString key;
    QString title;
    QString iconKey;
    bool special = false; // drawn apart from the other groups
    std::vector<TaskPaneItem> items;
};

// The keys of the items.
inline const QString kTaskBackupKey = QStringLiteral("TASK01");
inline const QString kTaskRestoreKey = QStringLiteral("TASK02");
inline const QString kTaskScheduleKey = QStringLiteral("TASK03");
inline const QString kTaskEraseKey = QStringLiteral("TASK04");
inline const QString kTaskOptionsKey = QStringLiteral("OPTIONS");
inline const QString kTaskDefaultKey = QStringLiteral("DEFAULT");

// "Select an Action" and "Options".
const std::vector<TaskPaneGroup>& taskPaneGroups();

} // namespace shell
