#pragma once
// The main window's drop-down command buttons: File, Action, Options and Help in the
// strip across the top, and the schedule list's button on the start page. Their items
// with identifiers, captions and shortcuts, and the rule that enables each item when its
// list opens. The window has no menu bar; these lists are its menus.

#include "core/interfaces/MainPage.h"
#include "core/interfaces/MenuItem.h"

namespace shell {

enum class CommandButton { File, Action, Options, Help, Schedule };

// Items of the File list.
inline constexpr int kFileNewJob = 1;
inline constexpr int kFileOpenJob = 2;
inline constexpr int kFileSaveJob = 3;
inline constexpr int kFileMinimizeToTray = 99;
inline constexpr int kFileExit = 100;
// Items of the Action list are the switchTask items (kTaskStartPage ... kTaskErase).
// Items of the Options list.
inline constexpr int kOptionsDevice = 1;
inline constexpr int kOptionsDefault = 2;
// Items of the Help list.
inline constexpr int kHelpContentsItem = 1;
inline constexpr int kHelpAbout = 2;
// Items of the schedule list's button.
inline constexpr int kScheduleOpen = 1;
inline constexpr int kScheduleDelete = 2;
inline constexpr int kScheduleClearAll = 3;

// What the enabling rules look at.
struct CommandContext {
    bool actionBusy = false;
    bool taskInProgress = false;
    core::MainPage page = core::MainPage::Start;
    // "&Minimize to system tray" is offered only while the tray option is on and the
    // tray icon is there to bring the window back.
    bool trayOffered = false;
    int scheduleRows = 1; // rows of the schedule list, the caption row counted
    // The backup page's Save Job button is enabled (the job has items).
    bool saveJobEnabled = true;

    bool notBusy() const { return !actionBusy && !taskInProgress; }
};

QString commandButtonCaption(CommandButton button);

// The items in list order, separators included.
const core::MenuItems& commandButtonItems(CommandButton button);

// The state of an item when its list opens. Separators and unknown identifiers are
// enabled and visible (they do nothing when chosen).
core::ItemState commandItemState(CommandButton button, int id, const CommandContext& context);

} // namespace shell
