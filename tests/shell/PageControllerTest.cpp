// The pages and the wizard steps: Next, Back, Start Page and Stop, the page-opening
// procedures, the dialogs' flag spans and help by page.

#include "ShellFixture.h"

#include "core/program/ActionRun.h"
#include "core/testing/RecordingEventLog.h"

#include <QDir>
#include <QFile>

namespace shelltest {
namespace {

using PageTest = ShellTest;

// Each case puts both wizards on one step and presses Next on one page. At the edit step, Backup
// shows its summary and moves to step 2, while Restore shows its step 2. At the ready step each
// starts its action, at the hidden step nothing happens, and Erase starts straight from its edit
// step. Either actionBusy or modalDialogOpen blocks every press, and Next must leave the modal
// flag as it found it.
TEST_F(PageTest, NextIsGuardedByTheBusyAndModalFlags) {
    struct Case {
        bool actionBusy;
        bool modalDialogOpen;
        ActionPage page;
        int step;
        QStringList expected;
    };
    const Case cases[] = {
        {false,
         false,
         ActionPage::Backup,
         kEditStep,
         {"showActionSummary backup", "step backup 2"}},
        {false, false, ActionPage::Backup, kReadyStep, {"startBackup"}},
        {false, false, ActionPage::Backup, kHiddenStep, {}},
        {false, false, ActionPage::Restore, kEditStep, {"showRestoreStep 2", "step restore 2"}},
        {false, false, ActionPage::Restore, kReadyStep, {"startRestore"}},
        {false, false, ActionPage::Erase, kEditStep, {"startErase"}},
        {true, false, ActionPage::Backup, kReadyStep, {}},
        {false, true, ActionPage::Backup, kReadyStep, {}},
        {false, true, ActionPage::Erase, kEditStep, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actionBusy << c.modalDialogOpen
                                        << pageName(c.page).toStdString() << c.step);
        state.gate.actionBusy = c.actionBusy;
        state.gate.modalDialogOpen = c.modalDialogOpen;
        // Both wizards are set to the case's step, so the same case table serves the Backup and
        // the Restore page.
        view.steps[Wizard::Backup] = c.step;
        view.steps[Wizard::Restore] = c.step;
        clearLog();
        shell.pages.stepNext(c.page);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(state.gate.modalDialogOpen, c.modalDialogOpen);
    }
}

// The action hook presses Next again while startBackup runs. The modal flag is set during the run,
// so the inner press is a no-op: startBackup is logged once, and the flag is clear again
// afterwards.
TEST_F(PageTest, ASecondNextDuringTheActionDoesNothing) {
    view.page = MainPage::Backup;
    view.steps[Wizard::Backup] = kReadyStep;
    bool modalDuringRun = false;
    actions.duringAction = [&] {
        modalDuringRun = state.gate.modalDialogOpen;
        shell.pages.stepNext(ActionPage::Backup);
    };
    shell.pages.stepNext(ActionPage::Backup);
    EXPECT_EQ(log, QStringList{"startBackup"});
    EXPECT_TRUE(modalDuringRun);
    EXPECT_FALSE(state.gate.modalDialogOpen);
}

// Entering the ready step clears planCollected, shows Next, enables Back and gives the Next button
// the action's bold caption. Going back to the edit step disables Back and restores the plain
// "&Next".
TEST_F(PageTest, EnteringTheReadyStepResetsTheActionFlagsAndShowsTheLook) {
    actions.planCollected = true;
    view.nextVisible[ActionPage::Backup] = false;
    ASSERT_TRUE(shell.pages.setWizardStep(Wizard::Backup, kReadyStep));
    EXPECT_FALSE(actions.planCollected);
    EXPECT_TRUE(view.nextVisible[ActionPage::Backup]);
    EXPECT_TRUE(view.backEnabled[ActionPage::Backup]);
    EXPECT_EQ(view.looks[ActionPage::Backup].caption, QStringLiteral("Bac&kup"));
    EXPECT_TRUE(view.looks[ActionPage::Backup].bold);

    ASSERT_TRUE(shell.pages.setWizardStep(Wizard::Backup, kEditStep));
    EXPECT_FALSE(view.backEnabled[ActionPage::Backup]);
    EXPECT_EQ(view.looks[ActionPage::Backup].caption, QStringLiteral("&Next"));
}

// While an action is busy, setWizardStep returns false for both wizards, logs nothing and keeps
// the backup wizard at its edit step.
TEST_F(PageTest, NoStepChangesWhileAnActionIsBusy) {
    state.gate.actionBusy = true;
    EXPECT_FALSE(shell.pages.setWizardStep(Wizard::Backup, kReadyStep));
    EXPECT_FALSE(shell.pages.setWizardStep(Wizard::Restore, kReadyStep));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(view.steps[Wizard::Backup], kEditStep);
}

// Back on the hidden step does nothing. From the ready step it moves the wizard to step 0.
TEST_F(PageTest, BackStepsBackOrLeavesWithoutCleaningUp) {
    view.page = MainPage::Backup;
    view.steps[Wizard::Backup] = kHiddenStep;
    shell.pages.stepBack(ActionPage::Backup);
    EXPECT_TRUE(log.isEmpty());

    view.steps[Wizard::Backup] = kReadyStep;
    shell.pages.stepBack(ActionPage::Backup);
    EXPECT_EQ(log, QStringList{"step backup 0"});

    clearLog();
    // A second Back, now from step 0, leaves for the start page.
    shell.pages.stepBack(ActionPage::Backup);
    EXPECT_EQ(log, QStringList{"showPage 0"}); // no clean-up, no save question
}

// A confirmed Start Page asks the save question, deletes the temporary index files, clears the
// backup and the restore data, then shows page 0. It also removes the report file under the data
// folder's LOG folder.
TEST_F(PageTest, StartPageCleansUpAfterTheSaveQuestion) {
    view.page = MainPage::Backup;
    const QString report = state.context.dataFolder() + QStringLiteral("/LOG/$1.log");
    QDir().mkpath(state.context.dataFolder() + QStringLiteral("/LOG"));
    QFile(report).open(QIODevice::WriteOnly);
    shell.pages.startAction();
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges", "deleteTempIndexFiles",
                                "clearContentsAndPlan", "clearIndexAndTree", "showPage 0"}));
    EXPECT_FALSE(QFile::exists(report)); // the verify reports are gone

    clearLog();
    view.page = MainPage::Backup;
    // Cancel stops after the question and leaves the backup page shown.
    job.confirmAnswers = {false};
    shell.pages.startAction();
    EXPECT_EQ(log, QStringList{"confirmSaveJobChanges"});
    EXPECT_EQ(view.page, MainPage::Backup);

    clearLog();
    // While an action is busy, Start Page does nothing, not even ask.
    state.gate.actionBusy = true;
    shell.pages.startAction();
    EXPECT_TRUE(log.isEmpty());
}

// switchTask asks the save question before anything else, even for ids it does not know (0, 6 and
// 32), which then do nothing more. A known task opens its page, and a page already shown stops
// after the question.
TEST_F(PageTest, SwitchTaskAsksFirstAndIgnoresUnknownItems) {
    for (int item : {0, 6, 32}) {
        clearLog();
        shell.pages.switchTask(item);
        EXPECT_EQ(log, QStringList{"confirmSaveJobChanges"}) << item;
    }
    clearLog();
    shell.pages.switchTask(kTaskBackup);
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges", "openBackupTask 0"}));
    clearLog();
    shell.pages.switchTask(kTaskSchedule);
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges", "showPage 4"}));
    clearLog();
    shell.pages.switchTask(kTaskSchedule); // already shown
    EXPECT_EQ(log, (QStringList{"confirmSaveJobChanges"}));
}

// An existing absolute target folder stored in the settings is passed to setRestoreTarget.
// skipOpen true, skipSystem false and Default 3 reach the page as "applyRestoreDefaults 1 0 3".
// The wizard is taken to step 2 and back to 0 before the page is shown.
TEST_F(PageTest, OpeningTheRestorePageSetsItUpOnce) {
    const QString target = state.context.dataFolder() + QStringLiteral("/target");
    QDir().mkpath(target);
    writeSettings(QStringLiteral("Restore"), QStringLiteral("Target"), target);
    state.context.editSettings().skipOpen = true;
    state.context.editSettings().skipSystem = false;
    state.context.editSettings().Default = 3;
    bool quietWhileShowing = false;
    // The hook records the modal flag during a pass that follows showPage 2. The flag must be set
    // then, so events pumped while the page comes up cannot start other commands, and clear once
    // the call returns.
    pump.onPass = [&](int) {
        if (!log.isEmpty() && log.last() == QStringLiteral("showPage 2"))
            quietWhileShowing = state.gate.modalDialogOpen;
    };
    shell.pages.openRestoreTask();
    EXPECT_EQ(log, (QStringList{"setRestoreTarget '" + target + "'", "showRestoreTargetFreeSpace",
                                "applyRestoreDefaults 1 0 3", "showRestoreStep 2", "step restore 2",
                                "showRestoreStep 0", "step restore 0", "resetRestorePage",
                                "showPage 2", "focusLoadDisc", "updateRestoreButtons"}));
    EXPECT_TRUE(quietWhileShowing);
    EXPECT_FALSE(state.gate.modalDialogOpen);

    clearLog();
    // With the restore page already shown, a second open only refreshes its buttons.
    shell.pages.openRestoreTask();
    EXPECT_EQ(log, QStringList{"updateRestoreButtons"});

    clearLog();
    view.page = MainPage::Start;
    // A target folder that no longer exists is refused, and the page gets an empty target.
    QDir(target).removeRecursively();
    shell.pages.openRestoreTask();
    EXPECT_EQ(log.first(), QStringLiteral("setRestoreTarget ''"));

    // A file where the target folder was is no place to restore into.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    clearLog();
    view.page = MainPage::Start;
    shell.pages.openRestoreTask();
    EXPECT_EQ(log.first(), QStringLiteral("setRestoreTarget ''"));

    // Nor is a folder the settings file names relative to the working folder.
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QDir().mkpath(target));
    // relativeFilePath gives the path relative to the process's working folder. The open must
    // refuse this path just as it refuses a missing folder or a file.
    writeSettings(QStringLiteral("Restore"), QStringLiteral("Target"),
                  QDir().relativeFilePath(target));
    clearLog();
    view.page = MainPage::Start;
    shell.pages.openRestoreTask();
    EXPECT_EQ(log.first(), QStringLiteral("setRestoreTarget ''"));
}

// The first open shows page 3 with quick erase chosen, followed by its summary. A second open on
// the shown page keeps the user's mode and logs nothing. Choosing a mode refreshes the summary.
TEST_F(PageTest, TheErasePageOpensOnQuickWithItsSummary) {
    shell.pages.openEraseTask();
    EXPECT_TRUE(view.quickErase);
    EXPECT_EQ(log, (QStringList{"showPage 3", "showActionSummary erase"}));
    clearLog();
    view.quickErase = false;
    shell.pages.openEraseTask(); // already shown: the mode stays
    EXPECT_FALSE(view.quickErase);
    EXPECT_TRUE(log.isEmpty());
    shell.pages.eraseModeChosen();
    EXPECT_EQ(log, QStringList{"showActionSummary erase"});
}

// The dialog hook adds recorder 'E' to the in-use set when the case asks for a change. A summary
// follows only when the set changed and the shown page has one at its step: Backup and Restore at
// the ready step, Erase at its edit step, never the Start page.
TEST_F(PageTest, TheDeviceDialogShowsSummariesOnlyWhenTheDrivesChanged) {
    struct Case {
        MainPage page;
        int step;
        bool change;
        QStringList summaries;
    };
    const Case cases[] = {
        {MainPage::Backup, kReadyStep, false, {}},
        {MainPage::Backup, kEditStep, true, {}},
        {MainPage::Backup, kReadyStep, true, {"showActionSummary backup"}},
        {MainPage::Restore, kReadyStep, true, {"showActionSummary restore"}},
        {MainPage::Erase, kEditStep, true, {"showActionSummary erase"}},
        {MainPage::Start, kReadyStep, true, {}},
    };
    for (const Case& c : cases) {
        view.page = c.page;
        view.steps[Wizard::Backup] = c.step;
        view.steps[Wizard::Restore] = c.step;
        drives.onDialog = [&] {
            if (c.change)
                state.recorders.inUse.add(u'E');
        };
        clearLog();
        shell.pages.openDeviceSettingsDialog();
        QStringList expected{"device dialog user flags 1 1"};
        expected += c.summaries;
        EXPECT_EQ(log, expected) << static_cast<int>(c.page) << c.step << c.change;
        EXPECT_FALSE(state.gate.modalDialogOpen);
        EXPECT_FALSE(state.gate.taskInProgress);
    }
}

// Dialogs opened while both flags are already set must leave them set on return, so the running
// action keeps its guards.
TEST_F(PageTest, DialogsOpenedDuringAnActionLeaveItsFlagsSet) {
    state.gate.taskInProgress = true;
    state.gate.modalDialogOpen = true;
    shell.pages.openDeviceSettingsDialog();
    shell.pages.openDefaultOptions();
    EXPECT_TRUE(state.gate.taskInProgress);
    EXPECT_TRUE(state.gate.modalDialogOpen);
    EXPECT_EQ(log.last(), QStringLiteral("default options flags 1 1"));
}

// With a modal dialog open, the device button does nothing, but the caption still opens the
// dialog, adding one log line. actionBusy then blocks the button too.
TEST_F(PageTest, TheDeviceButtonsAreGuardedButTheCaptionIsNot) {
    state.gate.modalDialogOpen = true;
    shell.pages.openDeviceSettings();
    EXPECT_TRUE(log.isEmpty());
    shell.pages.openDeviceFromCaption();
    EXPECT_EQ(log.size(), 1);
    state.gate.modalDialogOpen = false;
    state.gate.actionBusy = true;
    shell.pages.openDeviceSettings();
    EXPECT_EQ(log.size(), 1);
}

// While the RunningAction object is alive, Stop must reach the run and set its stop request. On
// the restore page it disables Stop, shows the wait text and unlocks the medium, without writing
// an event.
TEST_F(PageTest, StopAnnouncesTheStopAndUnlocksTheDrive) {
    state.shell.eventPage = ActionPage::Restore;
    core::RecordingEventLog runLog;
    core::ActionRun run(runLog);
    const core::RunningAction running(run);
    shell.pages.stopAction(ActionPage::Restore);
    EXPECT_TRUE(run.stopRequested()) << "the click reaches the running action";
    EXPECT_FALSE(view.stopEnabled[ActionPage::Restore]);
    EXPECT_EQ(view.progress[ActionPage::Restore], QStringLiteral("Stop action, please wait..."));
    EXPECT_EQ(log, QStringList{"unlockMedium"});
    EXPECT_TRUE(eventLog.events().empty());

    // On the erase page with no erase in the drive: nothing is written.
    clearLog();
    // With no erase in progress, Stop on the erase page only unlocks the medium and leaves that
    // page's progress text unset.
    state.shell.eventPage = ActionPage::Erase;
    shell.pages.stopAction(ActionPage::Erase);
    EXPECT_EQ(log, QStringList{"unlockMedium"});
    EXPECT_TRUE(eventLog.events().empty());
    EXPECT_EQ(view.progress.count(ActionPage::Erase), 0u);

    // While an erase runs it only says that the action will stop.
    state.shell.eraseInProgress = true;
    state.shell.driveInUse = true;
    shell.pages.stopAction(ActionPage::Erase);
    EXPECT_FALSE(state.shell.driveInUse);
    ASSERT_EQ(eventLog.events().size(), 1u);
    EXPECT_EQ(eventLog.events()[0].text,
              QStringLiteral("The action will stop after erasing complete, please wait."));
}

// The four topic pages are created under the data folder's help folder, along with the help file.
// F1 with no modifier, or with only the keypad modifier, opens exactly one URL ending in the
// page's topic. Shift, Ctrl or Alt, another key, or the Schedule page opens nothing.
TEST_F(PageTest, F1OpensThePagesHelpAlone) {
    for (const QString& topic :
         {QStringLiteral("Start Page"), QStringLiteral("Backup Window"),
          QStringLiteral("Restore Window"), QStringLiteral("Erase Rewritable Disc")}) {
        QFile page(state.context.dataFolder() + QStringLiteral("/help/") + topic +
                   QStringLiteral(".htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    QFile(state.context.helpFile()).open(QIODevice::WriteOnly);
    struct Case {
        MainPage page;
        Qt::KeyboardModifiers modifiers;
        int key;
        QString topic; // "" for no help
    };
    const Case cases[] = {
        {MainPage::Start, Qt::NoModifier, Qt::Key_F1, "Start Page"},
        {MainPage::Backup, Qt::NoModifier, Qt::Key_F1, "Backup Window"},
        {MainPage::Restore, Qt::KeypadModifier, Qt::Key_F1, "Restore Window"},
        {MainPage::Erase, Qt::NoModifier, Qt::Key_F1, "Erase Rewritable Disc"},
        {MainPage::Schedule, Qt::NoModifier, Qt::Key_F1, ""},
        {MainPage::Backup, Qt::ShiftModifier, Qt::Key_F1, ""},
        {MainPage::Backup, Qt::ControlModifier, Qt::Key_F1, ""},
        {MainPage::Backup, Qt::AltModifier, Qt::Key_F1, ""},
        {MainPage::Backup, Qt::NoModifier, Qt::Key_F2, ""},
    };
    for (const Case& c : cases) {
        // The list is cleared for each case, so each check counts only that case's launches.
        launcher.openedUrls.clear();
        view.page = c.page;
        shell.pages.keyPressed(c.key, c.modifiers);
        if (c.topic.isEmpty()) {
            EXPECT_TRUE(launcher.openedUrls.empty()) << static_cast<int>(c.page);
        } else {
            ASSERT_EQ(launcher.openedUrls.size(), 1u) << c.topic.toStdString();
            EXPECT_TRUE(launcher.openedUrls[0].toLocalFile().endsWith(c.topic + ".htm"));
        }
    }
}

} // namespace
} // namespace shelltest
