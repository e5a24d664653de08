#pragma once
// The pages of the main window and the two wizards of the action pages. The page
// numbers are those of the page switch (0 start, 1 backup, 2 restore, 3 erase,
// 4 schedule); the task numbers those of switchTask and of the Action menu.

#include "core/program/ShellState.h"

namespace core {

enum class MainPage { Start = 0, Backup = 1, Restore = 2, Erase = 3, Schedule = 4 };

enum class Wizard { Backup, Restore };

// Steps of both wizards: step 1 exists but is never shown.
inline constexpr int kEditStep = 0;
inline constexpr int kHiddenStep = 1;
inline constexpr int kReadyStep = 2;

// The items of switchTask.
inline constexpr int kTaskStartPage = 1;
inline constexpr int kTaskBackup = 2;
inline constexpr int kTaskRestore = 3;
inline constexpr int kTaskSchedule = 4;
inline constexpr int kTaskErase = 5;

// The page an action page's controls stand on.
constexpr MainPage pageOf(ActionPage page) {
    switch (page) {
    case ActionPage::Backup:
        return MainPage::Backup;
    case ActionPage::Restore:
        return MainPage::Restore;
    case ActionPage::Erase:
        return MainPage::Erase;
    }
    return MainPage::Backup;
}

// The page a switchTask item opens (item 4 the schedule page, item 5 the erase page).
constexpr MainPage pageOfTask(int item) {
    switch (item) {
    case kTaskBackup:
        return MainPage::Backup;
    case kTaskRestore:
        return MainPage::Restore;
    case kTaskSchedule:
        return MainPage::Schedule;
    case kTaskErase:
        return MainPage::Erase;
    default:
        return MainPage::Start;
    }
}

constexpr ActionPage actionPageOf(Wizard wizard) {
    return wizard == Wizard::Backup ? ActionPage::Backup : ActionPage::Restore;
}

} // namespace core
