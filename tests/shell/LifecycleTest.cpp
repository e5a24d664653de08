// Start-up, the tray host, closing and the exit command, and the command lists'
// dispatch, over fakes of the window, the tray icon and the pages.

#include "ShellFixture.h"

namespace shelltest {
namespace {

// Wraps the shared shell fixture with a start-up helper. The load callback logs "load steps", so
// each expected log shows where the load steps run among the view calls.
class LifecycleTest : public ShellTest {
protected:
    // Load, then the tray host's first activation, as the program starts.
    void startProgram() {
        shell.main.loadWindow([this] { log << QStringLiteral("load steps"); });
        // The tray host's first activation drives the rest of start-up: layout, placement, the
        // drive check and the device dialog, in the order the next test's log fixes.
        shell.tray.windowActivated();
    }
};

// With no recorder in use and no stored settings, the device dialog is started twice with flags 1
// 1, once before focusing the window and once after. The window is shown, not hidden, and marked
// activated.
TEST_F(LifecycleTest, StartUpShowsTheWindowFromTheTrayHostAndAsksForADevice) {
    startProgram();
    EXPECT_EQ(log, (QStringList{"showPage 0", "load steps", "hideWindow", "layout", "showWindow",
                                "layout", "placeWindow", "checkDrivesForDiscType 0",
                                "device dialog start flags 1 1", "focusWindow",
                                "device dialog start flags 1 1"}));
    EXPECT_EQ(view.caption, QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(state.gate.mainWindowHidden);
    EXPECT_TRUE(state.shell.mainActivated);
    // No settings: maximised, restoring to the screen less 50 by less 500 twips.
    ASSERT_TRUE(view.placed.has_value());
    EXPECT_TRUE(view.placed->maximised);
    // These bounds are the fake screen reduced by the margins named in the comment above, checked
    // as a whole rectangle in twips.
    EXPECT_EQ(view.placed->boundsTwips, QRectF(0, 0, 19150, 13900));
    EXPECT_FALSE(trayIcon.shown); // the tray option is off
}

// A recorder in use ('E') and a drive check that succeeds mean no device dialog is started. A
// stored State of "0" gives a placement that is not maximised, at 12000 by 9000 twips. The tray
// option shows the icon with id 1 and the program caption as its tip.
TEST_F(LifecycleTest, AConfiguredRecorderAsksForNothingAndTheTrayOptionAddsTheIcon) {
    state.context.editSettings().SystemTray = true;
    state.recorders.inUse = {u'E'};
    drives.checkResult = true;
    writeSettings(QStringLiteral("MainWin"), QStringLiteral("State"), QStringLiteral("0"));
    startProgram();
    EXPECT_FALSE(log.join(u',').contains(QStringLiteral("device dialog")));
    EXPECT_TRUE(trayIcon.shown);
    EXPECT_EQ(trayIcon.tip, QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_EQ(shell.tray.iconId(), 1);
    ASSERT_TRUE(view.placed.has_value());
    EXPECT_FALSE(view.placed->maximised);
    EXPECT_EQ(view.placed->boundsTwips, QRectF(0, 0, 12000, 9000));
}

// With the tray icon, a user close returns false and only hides the window, without the save
// question. Clicking the icon shows the window again, and a second click while it is shown logs
// nothing.
TEST_F(LifecycleTest, WithTheTrayIconClosingHidesAndTheIconBringsTheWindowBack) {
    state.context.editSettings().SystemTray = true;
    startProgram();
    clearLog();
    EXPECT_FALSE(shell.main.requestClose(CloseKind::User));
    EXPECT_TRUE(state.gate.mainWindowHidden);
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(log, QStringList{"hideWindow"}); // no save question
    shell.tray.iconClicked();
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(state.gate.mainWindowHidden);
    clearLog();
    shell.tray.iconClicked(); // shown already: nothing
    EXPECT_TRUE(log.isEmpty());
}

// The desktop reports no tray, so the icon stays off and the Minimize to tray item is hidden even
// though the option is on. Closes then go through the busy check and the save question.
TEST_F(LifecycleTest, WithoutATrayEveryCloseIsAUserCloseWithTheTrayOptionOff) {
    state.context.editSettings().SystemTray = true; // wanted, but the desktop has no tray
    trayIcon.available = false;
    startProgram();
    EXPECT_FALSE(shell.tray.iconShown());
    EXPECT_FALSE(shell.commands.itemState(CommandButton::File, kFileMinimizeToTray).visible);

    // Refused while busy.
    state.gate.taskInProgress = true;
    // A close while a task is in progress returns false.
    EXPECT_FALSE(shell.main.requestClose(CloseKind::User));
    state.gate.taskInProgress = false;
    // Cancel in the save question keeps the window.
    job.confirmAnswers = {false};
    clearLog();
    EXPECT_FALSE(shell.main.requestClose(CloseKind::FromProgram));
    EXPECT_EQ(log, QStringList{"confirmSaveJobChanges"});
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(state.gate.mainWindowHidden);
    // Otherwise the program ends.
    clearLog();
    // A confirmed close hides the window, deletes the temporary index files and ends the program,
    // in that order. The settings are written on the way out: the width reads back as 15000, and
    // SystemTray is stored as "1" although the icon never showed.
    EXPECT_TRUE(shell.main.requestClose(CloseKind::User));
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges", "hideWindow", "deleteTempIndexFiles",
                                "endProgram"}));
    EXPECT_TRUE(shell.tray.isUnloaded());
    EXPECT_EQ(readSetting(QStringLiteral("MainWin"), QStringLiteral("Width")),
              QStringLiteral("15000"));
    EXPECT_EQ(readSetting(QStringLiteral("Action"), QStringLiteral("SystemTray")),
              QStringLiteral("1"));
}

// A session-ending close is refused while an action is busy. Otherwise it ends the program without
// asking whether to save the job.
TEST_F(LifecycleTest, TheSessionEndingClosesWithoutTheQuestionUnlessBusy) {
    startProgram();
    state.gate.actionBusy = true;
    EXPECT_FALSE(shell.main.requestClose(CloseKind::SessionEnding));
    EXPECT_FALSE(view.ended);
    state.gate.actionBusy = false;
    clearLog();
    EXPECT_TRUE(shell.main.requestClose(CloseKind::SessionEnding));
    EXPECT_FALSE(log.contains(QStringLiteral("confirmSaveJobChanges")));
    EXPECT_TRUE(view.ended);
}

// The pump hook requests a session-ending close on the first event pass after the window has been
// placed. Start-up must then see that the window is unloaded and skip the device dialog it would
// otherwise open.
TEST_F(LifecycleTest, ASessionEndingDuringStartUpOpensNoDialogAfterwards) {
    shell.main.loadWindow({});
    pump.onPass = [&](int) {
        if (view.placed && !shell.main.isUnloaded())
            shell.main.requestClose(CloseKind::SessionEnding);
    };
    shell.tray.windowActivated();
    EXPECT_TRUE(shell.main.isUnloaded());
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(log.join(u',').contains(QStringLiteral("device dialog")));
}

// Exit from the File list, answered with Cancel, keeps both the window and the tray icon and
// clears exitRequested again.
TEST_F(LifecycleTest, ExitWithCancelKeepsBothWindowsAndClearsTheRequest) {
    state.context.editSettings().SystemTray = true;
    startProgram();
    job.confirmAnswers = {false};
    shell.commands.itemChosen(CommandButton::File, kFileExit);
    EXPECT_FALSE(state.gate.exitRequested);
    EXPECT_FALSE(shell.main.isUnloaded());
    EXPECT_FALSE(shell.tray.isUnloaded());
    EXPECT_TRUE(trayIcon.shown);
    EXPECT_TRUE(view.shown);

    // While busy the exit is refused the same way.
    state.gate.actionBusy = true;
    // While busy, the tray's Exit is refused the same way and leaves the window loaded.
    shell.tray.menuItemChosen(TrayItem::Exit);
    EXPECT_FALSE(state.gate.exitRequested);
    EXPECT_FALSE(shell.main.isUnloaded());
    state.gate.actionBusy = false;

    clearLog();
    // A confirmed tray Exit hides the icon after the index clean-up and before the program ends,
    // and leaves exitRequested false.
    shell.tray.menuItemChosen(TrayItem::Exit);
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges", "hideWindow", "deleteTempIndexFiles",
                                "hideIcon", "endProgram"}));
    EXPECT_FALSE(state.gate.exitRequested);
    EXPECT_FALSE(trayIcon.shown);
}

// With the tray option on, Minimize to tray is enabled, and choosing it hides the window without
// unloading it.
TEST_F(LifecycleTest, TheMinimiseItemHidesToTheTray) {
    state.context.editSettings().SystemTray = true;
    startProgram();
    ASSERT_TRUE(shell.commands.itemState(CommandButton::File, kFileMinimizeToTray).enabled);
    shell.commands.itemChosen(CommandButton::File, kFileMinimizeToTray);
    EXPECT_TRUE(state.gate.mainWindowHidden);
    EXPECT_FALSE(shell.main.isUnloaded());
}

// Two rounds show the icon can be added and removed again: its id is 1 while shown and 0 once
// removed.
TEST_F(LifecycleTest, TheTrayOptionAddsAndRemovesTheIconWithIdOne) {
    startProgram();
    for (int round = 0; round < 2; ++round) {
        state.context.editSettings().SystemTray = true;
        shell.tray.systemTrayOptionChanged();
        EXPECT_EQ(shell.tray.iconId(), 1);
        EXPECT_TRUE(trayIcon.shown);
        state.context.editSettings().SystemTray = false;
        shell.tray.systemTrayOptionChanged();
        EXPECT_EQ(shell.tray.iconId(), 0);
        EXPECT_FALSE(trayIcon.shown);
    }
    // With no icon, changing the tip for id 1 leaves the stored tip as it was.
    shell.tray.modifySystemTrayTip(1, QStringLiteral("changed")); // no icon: nothing
    EXPECT_EQ(trayIcon.tip, QStringLiteral("Hoardwell to DVD 2.0"));
}

// The hook runs inside the backup command. It records whether the tray's Open item is disabled at
// that moment and clicks the icon, which must have no effect. The log therefore holds only the
// backup task opening and a single showWindow.
TEST_F(LifecycleTest, TrayCommandsShowTheWindowAndKeepTheIconQuietMeanwhile) {
    state.context.editSettings().SystemTray = true;
    startProgram();
    shell.tray.hideMainWindow();
    bool quietDuringCommand = false;
    job.onTask01 = [&](bool) {
        quietDuringCommand = !shell.tray.menuItemState(TrayItem::Open).enabled;
        shell.tray.iconClicked(); // ignored while the command runs
    };
    clearLog();
    shell.tray.menuItemChosen(TrayItem::Backup);
    EXPECT_EQ(log, (QStringList{"openBackupTask 0", "showWindow"}));
    EXPECT_TRUE(quietDuringCommand);
    EXPECT_FALSE(state.gate.mainWindowHidden);

    // A modal dialog of the main window keeps the whole menu disabled.
    state.gate.modalDialogOpen = true;
    EXPECT_FALSE(shell.tray.menuItemState(TrayItem::Exit).enabled);
    clearLog();
    shell.tray.menuItemChosen(TrayItem::Exit);
    EXPECT_TRUE(log.isEmpty());
}

// Each case chooses one item and expects exactly these log lines. File id 45, the separator id
// checked in the menu tests, dispatches nothing. Action 32 only asks the save question, and
// Schedule Delete logs nothing here. After every item the modal flag must be clear again.
TEST_F(LifecycleTest, CommandListsDispatchTheirItems) {
    startProgram();
    struct Case {
        CommandButton button;
        int id;
        QStringList expected;
    };
    const Case cases[] = {
        {CommandButton::File, kFileNewJob, {"newJobCommand"}},
        {CommandButton::File, kFileOpenJob, {"openJobFile ''"}},
        {CommandButton::File, kFileSaveJob, {"saveJobCommand"}},
        {CommandButton::File, 45, {}},
        {CommandButton::Action, 32, {"confirmSaveJobChanges"}},
        {CommandButton::Action,
         kTaskErase,
         {"confirmSaveJobChanges", "showPage 3", "showActionSummary erase"}},
        {CommandButton::Options, kOptionsDevice, {"device dialog user flags 1 1"}},
        {CommandButton::Options, kOptionsDefault, {"default options flags 1 1"}},
        {CommandButton::Help, kHelpAbout, {"about flags 1 0"}},
        {CommandButton::Schedule, kScheduleOpen, {"showPage 4"}},
        {CommandButton::Schedule, kScheduleDelete, {}},
    };
    for (const Case& c : cases) {
        clearLog();
        shell.commands.itemChosen(c.button, c.id);
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.button) << ' ' << c.id;
        EXPECT_FALSE(state.gate.modalDialogOpen);
    }
}

// Even with actionBusy set, the context-menu items forward straight to their page.
// backupMenuOpening returns the page's disabled set unchanged.
TEST_F(LifecycleTest, ContextMenusForwardToTheirPageWithoutTests) {
    state.gate.actionBusy = true; // the items test nothing themselves
    job.disabled = {BackupMenuItem::SaveJob};
    EXPECT_EQ(shell.commands.backupMenuOpening(), job.disabled);
    shell.commands.backupMenuChosen(BackupMenuItem::Randomize);
    shell.commands.backupMenuChosen(BackupMenuItem::DefaultOptions);
    shell.commands.restoreMenuChosen(RestoreMenuItem::LoadDisc);
    shell.commands.restoreMenuChosen(RestoreMenuItem::DeviceSettings);
    EXPECT_EQ(log, (QStringList{"job menu 5", "default options flags 1 1", "restore menu 1",
                                "device dialog user flags 1 1"}));
}

// Both context menus carry the Open in File Manager item, at index 3 in the backup menu and 9 in
// the restore menu. The backup item opens the selected folder as a local-file URL, or the home
// folder when nothing is selected. The restore item opens the home folder in this test.
TEST_F(LifecycleTest, OpenInFileManagerOpensTheSelectedItemsFolderElseHome) {
    EXPECT_EQ(backupMenuItems()[3].caption, QStringLiteral("Open in File Manager"));
    EXPECT_EQ(restoreMenuItems()[9].caption, QStringLiteral("Open in File Manager"));
    job.selectedFolder = QStringLiteral("/home/ann/Photos");
    shell.commands.backupMenuChosen(BackupMenuItem::LaunchExplorer);
    job.selectedFolder.clear(); // no item selected
    shell.commands.backupMenuChosen(BackupMenuItem::LaunchExplorer);
    shell.commands.restoreMenuChosen(RestoreMenuItem::LaunchExplorer); // items on the disc
    EXPECT_EQ(launcher.openedUrls,
              (std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ann/Photos")),
                                 QUrl::fromLocalFile(QDir::homePath()),
                                 QUrl::fromLocalFile(QDir::homePath())}));
}

} // namespace
} // namespace shelltest
