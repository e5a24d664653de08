// The start page's task pane: its contents, what a click on each item opens (keys in
// any letter case, no flag tested, no save question), and its two option boxes.

#include "ShellFixture.h"

#include "shell/TaskPaneItems.h"

namespace shelltest {
namespace {

using TaskPaneTest = ShellTest;

// Checks the pane's fixed layout: a task group of four items followed by an options group of a
// holder and the default-options item.
TEST_F(TaskPaneTest, HoldsTheFourTasksWithTheirTipsAndTheOptions) {
    const std::vector<TaskPaneGroup>& groups = taskPaneGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].key, QStringLiteral("TASK"));
    EXPECT_EQ(groups[0].title, QStringLiteral("Select an Action"));
    EXPECT_EQ(groups[0].iconKey, QStringLiteral("EXPLORERBAR"));
    struct Task {
        const char* key;
        const char* caption;
        const char* icon;
        const char* tip;
    };
    const Task tasks[] = {
        {"TASK01", "Backup to Disc", "BACKUP", "Edit backup job and burn backup data to discs."},
        {"TASK02", "Restore from Disc", "RESTORE",
         "Read backup index and restore data from backup discs."},
        {"TASK03", "Backup Scheduler", "SCHEDULE", ""},
        {"TASK04", "Erase Rewritable Disc", "ERASER", "Erase CD-RW, DVD-RW, or DVD+RW discs."},
    };
    ASSERT_EQ(groups[0].items.size(), std::size(tasks));
    for (std::size_t i = 0; i < std::size(tasks); ++i) {
        const TaskPaneItem& item = groups[0].items[i];
        EXPECT_EQ(item.key, QString::fromLatin1(tasks[i].key));
        EXPECT_EQ(item.caption, QString::fromLatin1(tasks[i].caption));
        EXPECT_EQ(item.iconKey, QString::fromLatin1(tasks[i].icon));
        EXPECT_EQ(item.tipText, QString::fromLatin1(tasks[i].tip));
        // The tip's title is the task's caption; the scheduler has no tip and a look of
        // its own.
        EXPECT_EQ(item.tipTitle, item.tipText.isEmpty() ? QString() : item.caption);
        EXPECT_EQ(item.look,
                  item.key == kTaskScheduleKey ? TaskItemLook::QuietTask : TaskItemLook::Task);
    }
    EXPECT_EQ(groups[1].key, QStringLiteral("OPTIONS"));
    EXPECT_EQ(groups[1].iconKey, QStringLiteral("STAR"));
    ASSERT_EQ(groups[1].items.size(), 2u);
    // The holder shares the options group's key; opening "OPTIONS" does nothing, as the click
    // cases show.
    EXPECT_EQ(groups[1].items[0].kind, TaskItemKind::Holder);
    EXPECT_EQ(groups[1].items[0].key, QStringLiteral("OPTIONS"));
    EXPECT_EQ(groups[1].items[1].key, QStringLiteral("DEFAULT"));
    EXPECT_EQ(groups[1].items[1].caption, QStringLiteral("Default Options..."));
}

TEST_F(TaskPaneTest, EachKeyOpensItsTaskInAnyLetterCase) {
    struct Case {
        const char* key;
        QStringList expected;
    };
    // Keys match in any letter case; group keys, unknown keys and the empty key do nothing. The
    // default-options dialog runs with both gate flags set, logged as "flags 1 1".
    const Case cases[] = {
        {"TASK01", {"openBackupTask 0"}},
        {"task01", {"openBackupTask 0"}},
        {"TASK02",
         {"setRestoreTarget ''", "showRestoreTargetFreeSpace", "applyRestoreDefaults 0 0 0",
          "showRestoreStep 2", "step restore 2", "showRestoreStep 0", "step restore 0",
          "resetRestorePage", "showPage 2", "focusLoadDisc", "updateRestoreButtons"}},
        {"Task03", {"showPage 4"}},
        {"tAsK04", {"showPage 3", "showActionSummary erase"}},
        {"DEFAULT", {"default options flags 1 1"}},
        {"default", {"default options flags 1 1"}},
        {"OPTIONS", {}}, // the options holder
        {"TASK", {}},
        {"TASK05", {}},
        {"", {}},
    };
    // Each case starts from the start page with an empty log, so each expected list is the whole
    // record of one click.
    for (const Case& c : cases) {
        view.page = MainPage::Start;
        clearLog();
        shell.taskPane.openTaskPaneItem(QString::fromLatin1(c.key));
        // No expected list contains "confirmSaveJobChanges", so no task asks whether to save the
        // job.
        EXPECT_EQ(log, c.expected) << c.key; // never the save question
    }
}

TEST_F(TaskPaneTest, TheSchedulerOpensTheEmptySchedulePageWithoutTestingAnyFlag) {
    // All three gate flags are set, yet both the schedule and the erase pages still open.
    state.gate.actionBusy = true;
    state.gate.taskInProgress = true;
    state.gate.modalDialogOpen = true;
    shell.taskPane.openTaskPaneItem(kTaskScheduleKey);
    EXPECT_EQ(view.page, MainPage::Schedule);
    shell.taskPane.openTaskPaneItem(kTaskEraseKey);
    EXPECT_EQ(view.page, MainPage::Erase);
}

TEST_F(TaskPaneTest, TickingTheSoundPlaysItOnceAndTheTrayBoxFollowsTheIcon) {
    // Option 0 is the sound box: unticking it stores false and plays nothing, ticking it stores
    // true and plays once.
    shell.taskPane.optionTicked(0, false);
    EXPECT_FALSE(state.context.settings().PlaySound);
    EXPECT_EQ(sound.plays, 0);
    shell.taskPane.optionTicked(0, true);
    EXPECT_TRUE(state.context.settings().PlaySound);
    EXPECT_EQ(sound.plays, 1);

    // Before the first activation the activation adds the icon; afterwards the box does.
    shell.taskPane.optionTicked(1, true);
    // The tray setting is stored, but before the main window's first activation the box does not
    // show the icon.
    EXPECT_TRUE(state.context.settings().SystemTray);
    EXPECT_FALSE(trayIcon.shown);
    state.shell.mainActivated = true;
    // After activation, ticking the box on shows the icon, and unticking it hides the icon and
    // clears the setting.
    shell.taskPane.optionTicked(1, false);
    shell.taskPane.optionTicked(1, true);
    EXPECT_TRUE(trayIcon.shown);
    shell.taskPane.optionTicked(1, false);
    EXPECT_FALSE(state.context.settings().SystemTray);
    EXPECT_FALSE(trayIcon.shown);
    // The tray box never plays the sound, so the count stays at the one play from ticking sound.
    EXPECT_EQ(sound.plays, 1);
}

} // namespace
} // namespace shelltest
