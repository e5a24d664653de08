// The erase action over the fake engine: the engine's calls in their order, the note, row,
// record and event line of every outcome, a stop during an erase and between drives, a
// cancelled first prompt, failed discs that never end the action, and the drive check that
// opens the device settings before the action.

#include "FakeDrivesRig.h"

#include "core/testing/CurrentRunStop.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/texts/DateTexts.h"
#include "drives/DriveReady.h"
#include "drives/EngineCodes.h"
#include "drives/EraseAction.h"

#include <gtest/gtest.h>

namespace drivestest {
namespace {

using core::ActionPage;
using drives::LoadDiscController;
namespace media = drives::media;

// A rewritable disc with data.
drives::FakeDrive& withData(drives::FakeDrive& drive, int kind = media::kCdRw) {
    // Marks the fake drive as erasable with one session of data; the kind defaults to a CD-RW, and
    // with these 359,000 blocks the tests expect the type text "CD-RW 700MB".
    drive.media = kind;
    drive.erasable = 1;
    // One session is what makes the disc hold data: the outcome cases set sessions back to 0 to
    // get a blank disc.
    drive.sessions = 1;
    drive.totalBlocks = 359'000;
    return drive;
}

// Every erase test starts on the Erase page in quick mode, over the rig's fake engine, drives,
// dialog, pump and logs.
class EraseTest : public ::testing::Test, protected FakeDrivesRig {
protected:
    EraseTest() {
        view.page = core::MainPage::Erase;
        view.quickErase = true;
    }

    // The user presses OK at the first prompt and Stop at the next one.
    void okThenStop() { dialog.script = {drives::ScriptedLoadDiscDialog::pressOk()}; }

    // The record time from the rig's clock, so a test can build an expected output row exactly.
    QString time() const { return core::recordTimeText(clock.now()); }

    core::ScopedDisplayLocale locale;
    drives::EraseAction erase{actionServices(), actions};
};

// Both discs are erased in one pass before the prompt comes back; the script answers only the
// first prompt, so the second one stops the action, which gives the last event line.
TEST_F(EraseTest, EveryReadyDriveIsErasedInOnePassThenTheNextPromptAsks) {
    withData(recorder('E'));
    withData(recorder('F'), media::kDvdPlusRw).totalBlocks = 2'295'104;
    configure(1, {u'E', u'F'});
    view.quickErase = true;
    okThenStop();
    erase.startErase();

    // A row holds the drive, an empty field, the time, the mode, two empty fields, the disc type
    // and the note, e.g. "E:||<time>|Quick-erase|||CD-RW 700MB|Success.".
    const QString row = QStringLiteral("|") + time() + QStringLiteral("|Quick-erase|||");
    EXPECT_EQ(outputRows(), (QStringList{"E:|" + row + "CD-RW 700MB|Success.",
                                         "F:|" + row + "DVD+RW 4.7GB|Success."}));
    EXPECT_EQ(discRecords.dataRows(), 2);
    EXPECT_EQ(events(), (QStringList{"Ask for loading disc...", "Select drive (E:)",
                                     "Checking disc in drive (E:)...", "Disc type:  CD-RW 700MB",
                                     "Start quick erasing disc...", "Success.", "Select drive (F:)",
                                     "Checking disc in drive (F:)...", "Disc type:  DVD+RW 4.7GB",
                                     "Start quick erasing disc...", "Success.",
                                     "Ask for loading disc...", "Action stop by user."}));
    // The lines of a disc are marked from its "Checking" line on.
    EXPECT_FALSE(eventLog.events()[1].driveInUse);
    // Index 1 is "Select drive (E:)", 2 the "Checking" line, 5 "Success." and 11 the second "Ask
    // for loading disc...", so the mark covers a disc's lines and is gone once both discs are
    // done.
    EXPECT_TRUE(eventLog.events()[2].driveInUse);
    EXPECT_TRUE(eventLog.events()[5].driveInUse);
    EXPECT_FALSE(eventLog.events()[11].driveInUse);
    // One sound for each disc handled, as in the outcome cases.
    EXPECT_EQ(sound.plays, 2);
    EXPECT_TRUE(engine.drives['E'].trayOpen && engine.drives['F'].trayOpen);
    EXPECT_FALSE(engine.drives['E'].locked);
    // The first prompt is answered with OK; the second is the reload prompt, which the script
    // leaves unanswered.
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_TRUE(dialog.shown[1].prompt.startsWith(QStringLiteral("Please unload disc and reload")));

    // The page is unlocked again, the flags are clear.
    EXPECT_TRUE(view.startPageEnabled[ActionPage::Erase]);
    EXPECT_TRUE(view.nextVisible[ActionPage::Erase]);
    EXPECT_FALSE(view.stopVisible[ActionPage::Erase]);
    EXPECT_TRUE(view.eraseModeEnabled);
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress || state.shell.driveInUse ||
                 state.shell.eraseInProgress || state.gate.modalDialogOpen);
}

TEST_F(EraseTest, TheEngineIsCalledInOrderAndTouchedOnlyOnceIdle) {
    withData(recorder('E'));
    configure(0, {u'E'});
    view.quickErase = false;
    // With two polls after the erase, GetState is called three times, the last call finding the
    // engine idle, before the disc is unlocked again and ejected.
    engine.statePollsAfterErase = 2;
    okThenStop();
    erase.runErase();
    std::vector<std::string> pass;
    // Calls made before the first ClearAll are not part of the pass and are left out of the
    // comparison.
    const auto first = std::find(engine.calls.begin(), engine.calls.end(), "ClearAll");
    ASSERT_NE(first, engine.calls.end());
    EXPECT_EQ(std::vector<std::string>(first, engine.calls.end()),
              (std::vector<std::string>{
                  "ClearAll", "SetBurnProof -1", "SetPerformOPC -1", "SelectDeviceByLetter E",
                  "TestUnitReady", "DiscIs", "Erasable", "GetTotalBlocksOnDisc", "LockMedium",
                  "EraseDisc 0", "UnlockMedium", "GetState", "GetState", "GetState", "UnlockMedium",
                  "EjectMedium",
                  // The next pass finds the tray open and ends.
                  "ClearAll", "SetBurnProof -1", "SetPerformOPC -1", "SelectDeviceByLetter E",
                  "TestUnitReady", "ClearAll",
                  // The next prompt lists the drives and is cancelled.
                  "SelectDeviceByLetter E", "DeviceIsBurner", "UnlockMedium"}));
    // Quick erase is off, so the single row names the full erase and the engine got "EraseDisc 0".
    EXPECT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].contains(QStringLiteral("|Full-erase|")));
}

TEST_F(EraseTest, EveryOutcomeHasItsNoteRowRecordAndLine) {
    // Each case sets up drive E in a fresh rig and gives the type text and note that the row must
    // end with; failed says whether the note's event line has a leading "*".
    struct Case {
        const char* name;
        std::function<void(FakeDrivesRig&)> setUp;
        const char* discType;
        const char* note;
        bool failed;
        bool typeLine; // the "Disc type:" line of an erasable disc
    };
    const Case cases[] = {
        {"no disc kind", [](FakeDrivesRig& rig) { rig.recorder('E').unknownDisc = true; },
         "Unknown", "Error: Unknown disc type.", true, false},
        {"a CD-R", [](FakeDrivesRig& rig) { rig.recorder('E', media::kCdR).sessions = 1; }, "CD-R",
         "Error: Disc is not erasable.", true, false},
        {"a blank disc skipped",
         [](FakeDrivesRig& rig) {
             // With no session the disc is blank: it is skipped when skipBlankDiscs is set and
             // erased otherwise.
             withData(rig.recorder('E')).sessions = 0;
             rig.state.shell.skipBlankDiscs = true;
         },
         "CD-RW 700MB", "Skip blank disc.", false, true},
        {"a blank disc erased",
         [](FakeDrivesRig& rig) { withData(rig.recorder('E')).sessions = 0; }, "CD-RW 700MB",
         "Success.", false, true},
        {"an erase the engine refuses",
         [](FakeDrivesRig& rig) {
             withData(rig.recorder('E'));
             rig.engine.eraseStartResult = 0;
         },
         "CD-RW 700MB", "Failed: Unable to erase disc.", true, true},
        {"an erase that fails with the drive's error",
         [](FakeDrivesRig& rig) {
             withData(rig.recorder('E')).eraseFails = true;
             // With a pending engine error the note is the drive's error text; without one, as in
             // the next case, it is the damaged-disc text.
             rig.engine.pendingErrors = {14848};
         },
         "CD-RW 700MB", "Error: Disc writing failed.", true, true},
        {"an erase that fails without a cause",
         [](FakeDrivesRig& rig) {
             drives::FakeDrive& drive = withData(rig.recorder('E'), media::kDvdRam);
             drive.totalBlocks = 2'295'104;
             drive.eraseFails = true;
         },
         "DVD-RAM 4.7GB", "Error: Disc may be damaged/corrupted.", true, true},
    };
    core::ScopedDisplayLocale locale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so no drive, engine or log state carries over from the case
        // before.
        FakeDrivesRig rig;
        drives::EraseAction action(rig.actionServices(), rig.actions);
        rig.configure(0, {u'E'});
        rig.view.quickErase = true;
        c.setUp(rig);
        rig.dialog.script = {drives::ScriptedLoadDiscDialog::pressOk()};
        action.runErase();
        ASSERT_EQ(rig.outputRows().size(), 1);
        EXPECT_TRUE(rig.outputRows()[0].endsWith(QStringLiteral("|") + c.discType +
                                                 QStringLiteral("|") + c.note));
        EXPECT_EQ(rig.discRecords.dataRows(), 1);
        const QStringList events = rig.events();
        ASSERT_GE(events.size(), 3);
        // The note is third from the end, because each run ends with the next "Ask for loading
        // disc..." line and "Action stop by user.".
        EXPECT_EQ(events[events.size() - 3], (c.failed ? QStringLiteral("*") : QString()) + c.note);
        EXPECT_EQ(events.contains(QStringLiteral("Disc type:  ") + c.discType), c.typeLine);
        EXPECT_TRUE(rig.engine.drives['E'].trayOpen) << "ejected whatever happened";
        EXPECT_EQ(rig.sound.plays, 1);
        EXPECT_FALSE(rig.state.shell.eraseInProgress);
    }
}

TEST_F(EraseTest, AStopDuringAnEraseLetsItEndAndGivesTheDiscItsRowButNoLine) {
    withData(recorder('E'));
    withData(recorder('F'));
    configure(1, {u'E', u'F'});
    engine.completeAtOnce = false;
    // The hook acts as the user: while the erase is in progress it requests the stop and clears
    // driveInUse, and only once the run is stopped does it let the fake engine finish, so the
    // erase ends under a stopped run.
    pump.onPass = [this](int) {
        if (state.shell.eraseInProgress && !core::currentRunStopped()) {
            // The Stop button while the engine erases.
            core::RunningAction::requestStop();
            state.shell.driveInUse = false;
        } else if (core::currentRunStopped() && engine.operationRunning()) {
            engine.finishOperation();
        }
    };
    okThenStop();
    erase.runErase();
    EXPECT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].endsWith(QStringLiteral("|Success.")));
    EXPECT_EQ(discRecords.dataRows(), 1);
    EXPECT_TRUE(engine.drives['E'].trayOpen);
    EXPECT_FALSE(engine.drives['F'].trayOpen) << "the passes end after the stopped disc";
    EXPECT_EQ(sound.plays, 1);
    // The erase's own "Success." line is not written: the start line is followed straight by the
    // stop line.
    EXPECT_EQ(events().mid(events().size() - 2),
              (QStringList{"Start quick erasing disc...", "Action stop by user."}));
    EXPECT_EQ(dialog.shown.size(), 1u) << "no further prompt";
}

TEST_F(EraseTest, AStopRightAfterTheCheckingLineEndsWithoutARow) {
    withData(recorder('E'));
    configure(0, {u'E'});
    pump.onPass = [this](int) {
        // The stop comes on the first pump pass after the "Checking disc" line, before the disc is
        // probed, so DiscIs is never called and no row is written.
        if (!events().isEmpty() && events().last().startsWith(QStringLiteral("Checking disc")))
            core::RunningAction::requestStop();
    };
    okThenStop();
    erase.runErase();
    EXPECT_TRUE(outputRows().isEmpty());
    EXPECT_FALSE(state.shell.driveInUse);
    EXPECT_TRUE(engine.callsOf("DiscIs").empty());
    EXPECT_EQ(events().last(), QStringLiteral("Action stop by user."));
}

// Without a scripted answer the first prompt is cancelled, so nothing is erased, no sound plays
// and the page is left usable.
TEST_F(EraseTest, CancellingTheFirstPromptErasesNothing) {
    withData(recorder('E'));
    configure(0, {u'E'});
    erase.startErase();
    EXPECT_TRUE(outputRows().isEmpty());
    EXPECT_EQ(events(), (QStringList{"Ask for loading disc...", "Action stop by user."}));
    EXPECT_TRUE(engine.callsOf("EraseDisc").empty());
    EXPECT_TRUE(view.nextVisible[ActionPage::Erase]);
    EXPECT_TRUE(view.startPageEnabled[ActionPage::Erase]);
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress);
    EXPECT_EQ(sound.plays, 0);
}

// All five CD-Rs fail as not erasable; even with severalErrorMax at 1, every drive gets its row
// and the next prompt still asks for more.
TEST_F(EraseTest, FailedDiscsNeverEndTheErase) {
    configure(1, {u'E', u'F', u'G', u'H', u'I'});
    for (char letter : {'E', 'F', 'G', 'H', 'I'})
        recorder(letter, media::kCdR).sessions = 1;
    state.context.editDevices().severalErrorMax = 1;
    okThenStop();
    erase.runErase();
    EXPECT_EQ(outputRows().size(), 5);
    EXPECT_EQ(events().filter(QStringLiteral("*Error: Disc is not erasable.")).size(), 5);
    EXPECT_EQ(dialog.shown.size(), 2u) << "the next prompt asks for more";
}

class DriveReadyTest : public EraseTest {
protected:
    // Runs the drive check with the fixture's gate, recorders, drives, prompt and actions; each
    // time the device settings are opened, the rig's deviceDialogs count goes up.
    bool ensure(ActionPage page) {
        return drives::ensureDriveReady(
            {.gate = state.gate,
             .recorders = state.recorders,
             .drives = drives,
             .prompt = prompt,
             .actions = actions,
             .openDeviceSettingsDialog = [this] { openDeviceSettingsDialog(); },
             .job = &job},
            page);
    }
};

TEST_F(DriveReadyTest, ACheckThatPassesOpensNothing) {
    recorder('E');
    configure(0, {u'E'});
    state.gate.modalDialogOpen = true; // the start button's span
    EXPECT_TRUE(ensure(ActionPage::Erase));
    EXPECT_EQ(deviceDialogs, 0);
    // The check clears modalDialogOpen even when it passes.
    EXPECT_FALSE(state.gate.modalDialogOpen);
    // The Erase page asks no drive capability.
    EXPECT_TRUE(engine.callsOf("DeviceCan").empty());

    // The backup's drives must write the job's disc type.
    recorder('E').capabilities = {16};
    // For the Backup page the single drive E is asked DeviceCan six times.
    EXPECT_TRUE(ensure(ActionPage::Backup)); // DVD 4.7GB
    EXPECT_EQ(engine.callsOf("DeviceCan").size(), 6u);
}

TEST_F(DriveReadyTest, TheDeviceSettingsMendTheDrivesOrTheCheckRefuses) {
    recorder('E');
    // The user chooses a recorder: the summary is written again and the check passes.
    configure(0, {u'Z'});
    // Z is no recorder, so the check opens the device settings; the dialog picks E, and the
    // summary for the Erase page is written once.
    deviceDialog.onRun = [this] {
        state.recorders.inUse = {u'E'};
    };
    EXPECT_TRUE(ensure(ActionPage::Erase));
    EXPECT_EQ(deviceDialogs, 1);
    EXPECT_EQ(actions.pages, std::vector<ActionPage>{ActionPage::Erase});
    EXPECT_FALSE(state.gate.modalDialogOpen);

    // Drives still configured that still fail: refused without a message.
    configure(0, {u'Z'});
    // Z stays configured and the dialog changes nothing, so the check fails with no message and
    // the summary is not written again.
    deviceDialog.onRun = nullptr;
    EXPECT_FALSE(ensure(ActionPage::Erase));
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(actions.pages.size(), 1u) << "the drives did not change";

    // No drive left: the message.
    deviceDialog.onRun = [this] {
        state.recorders.inUse = {};
    };
    prompt.onAsk = [this](const core::MessageRequest&) {
        EXPECT_TRUE(state.gate.modalDialogOpen);
    };
    EXPECT_FALSE(ensure(ActionPage::Restore));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Drive not ready, unable to run the action."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Device Error"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_FALSE(state.gate.modalDialogOpen);
    EXPECT_FALSE(state.gate.taskInProgress);
}

// With no drive configured, startErase runs the check first: it opens the device settings once,
// shows the message and stops before any loading prompt or event line.
TEST_F(DriveReadyTest, AnEraseWithoutAUsableDriveDoesNotStart) {
    configure(0, {});
    erase.startErase();
    EXPECT_EQ(deviceDialogs, 1);
    EXPECT_EQ(prompt.requests().size(), 1u);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(events().isEmpty());
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress);
}

} // namespace
} // namespace drivestest
