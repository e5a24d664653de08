// The load-disc dialog's logic over a fake engine: the prompt of every kind, variant and
// device mode, the automatic eject, and OK with its tray closing and disc check: the range
// swap, the answers, "Disc not Found", the erase refusal of a CD-only recorder, and a stop
// or the close box while the check runs.

#include "FakeDrivesRig.h"

#include "core/program/ActionRun.h"
#include "drives/EngineCodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace drivestest {
namespace {

using drives::LoadDiscController;
using drives::LoadDiscRequest;
using drives::LoadKind;
using drives::PromptVariant;
namespace media = drives::media;

// Fixture that gives each test a fresh FakeDrivesRig, so the fake engine, the settings and the
// recorded prompts, events and engine calls start empty in every test and carry over only between
// the steps of one test.
class LoadDiscTest : public ::testing::Test, protected FakeDrivesRig {
protected:
    // A new dialog for the request, loaded and activated.
    LoadDiscController& open(const LoadDiscRequest& request) {
        // Each open replaces and destroys the previous controller, so a reference returned by an
        // earlier open must not be used after the next one; the loops below take a new reference
        // on every pass.
        controller = std::make_unique<LoadDiscController>(loadDiscServices(), request);
        // The window is loaded and then activated, in that order, before anything is checked; the
        // ejects, the eject count and the form the tests read are all taken after both calls.
        controller->loadWindow();
        controller->windowActivated();
        return *controller;
    }

    // Owns only the most recent dialog.
    std::unique_ptr<LoadDiscController> controller;
    // The action the prompt asks for: its answer alone tells it of a Stop.
    core::ActionRun run{eventLog};
    // Built from run, which is declared first, so run already exists when this is constructed.
    core::RunningAction running{run};
};

// discs is the plan's disc count and written how many are already burned; the fixed type name
// appears in the burn prompt text. For example, burn(NextBackupDisc, 4, 2) on two drives offers
// discs 3 to 4.
LoadDiscRequest burn(PromptVariant variant, int discs, int written) {
    LoadDiscRequest request;
    request.kind = LoadKind::Burn;
    request.variant = variant;
    request.discCount = discs;
    request.discsWritten = written;
    request.discTypeName = QStringLiteral("DVD 4.7GB");
    return request;
}

// discs are the restore's disc numbers and done how many of them are finished; the prompt lists
// the next ones, one per drive: {1, 2, 3} with 0 done on two drives names Backup #01 and Backup
// #02.
LoadDiscRequest restoring(PromptVariant variant, std::vector<int> discs, int done) {
    LoadDiscRequest request;
    request.kind = LoadKind::Restore;
    request.variant = variant;
    request.restoreDiscs = std::move(discs);
    request.restoreDone = done;
    return request;
}

// Only kind and variant are set, which is all the erase and read-index prompts use here.
LoadDiscRequest simple(LoadKind kind, PromptVariant variant) {
    LoadDiscRequest request;
    request.kind = kind;
    request.variant = variant;
    return request;
}

// One table row per prompt kind, variant and device mode; each row's expected prompt, range,
// to-box and eject count are checked against the form that open builds.
TEST_F(LoadDiscTest, ThePromptFollowsTheKindTheVariantAndTheDrives) {
    const QString burnText =
        QStringLiteral("backup disc (DVD 4.7GB) into drive, then press [OK] button to burn "
                       "backup data to disc.");
    const QString restoreText =
        QStringLiteral(") into drive, then press [OK] button to restore backup data from disc.");
    struct Case {
        const char* name;
        LoadDiscRequest request;
        int mode;
        core::RecorderSet recorders;
        QString prompt;
        bool range, toShown;
        // from and to are checked only when range is true; ejectCount is the controller's count
        // for the request.
        int from, to, ejectCount;
    };
    // Range example: four discs, two written, two drives gives 3 to 4; three written on three
    // drives is capped at the plan's end, 4 to 4, with an eject count of 1 because one disc is
    // left.
    const Case cases[] = {
        {"burn, one disc",
         burn(PromptVariant::FirstDisc, 1, 0),
         0,
         {u'E'},
         QStringLiteral("Please load ") + burnText,
         true,
         false,
         1,
         1,
         1},
        {"burn, one drive",
         burn(PromptVariant::FirstDisc, 3, 0),
         0,
         {u'E'},
         QStringLiteral("Please load empty ") + burnText,
         true,
         false,
         1,
         1,
         1},
        {"burn, next of four on two drives",
         burn(PromptVariant::NextBackupDisc, 4, 2),
         1,
         {u'E', u'F'},
         QStringLiteral("Please unload and mark backup disc, reload empty ") + burnText,
         true,
         true,
         3,
         4,
         2},
        {"burn, last of four on three drives",
         burn(PromptVariant::NextBackupDisc, 4, 3),
         1,
         {u'E', u'F', u'G'},
         QStringLiteral("Please unload and mark backup disc, reload empty ") + burnText,
         true,
         true,
         4,
         4,
         1},
        {"burn, a finished plan offers its last disc",
         burn(PromptVariant::FirstDisc, 4, 4),
         1,
         {u'E', u'F'},
         QStringLiteral("Please load empty ") + burnText,
         true,
         true,
         4,
         4,
         1},
        {"restore, two drives",
         restoring(PromptVariant::FirstDisc, {1, 2, 3}, 0),
         1,
         {u'E', u'F'},
         QStringLiteral("Please load the backup disc (Backup #01, Backup #02") + restoreText,
         false,
         true,
         0,
         0,
         2},
        {"restore, disc 100 next",
         restoring(PromptVariant::NextDisc, {1, 2, 100}, 2),
         0,
         {u'E'},
         QStringLiteral("Please unload disc and reload the backup disc (Backup #100") + restoreText,
         false,
         true,
         0,
         0,
         1},
        {"restore, only disc 1",
         restoring(PromptVariant::FirstDisc, {1}, 0),
         1,
         {u'E', u'F'},
         QStringLiteral("Please load the backup disc (Backup #01") + restoreText,
         false,
         true,
         0,
         0,
         0},
        {"erase, first",
         simple(LoadKind::Erase, PromptVariant::FirstDisc),
         0,
         {u'E'},
         QStringLiteral("Please load rewritable disc into drive, then press [OK] button to start "
                        "erasing."),
         false,
         true,
         0,
         0,
         0},
        {"erase, next",
         simple(LoadKind::Erase, PromptVariant::NextDisc),
         1,
         {u'E', u'F'},
         QStringLiteral("Please unload disc and reload rewritable disc into drive, then press "
                        "[OK] button to continue erasing."),
         false,
         true,
         0,
         0,
         0},
    };
    // All three recorders exist in the engine for every case; configure decides which of them the
    // case uses.
    recorder('E');
    recorder('F');
    recorder('G');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.mode, c.recorders);
        // Both eject options are turned off, yet the expected eject counts are still 1 or 2, so
        // ejectCount does not depend on these options being on.
        state.context.editDevices().singleEject = state.context.editDevices().severalEject = 0;
        const drives::LoadDiscForm& form = open(c.request).form();
        EXPECT_EQ(form.prompt, c.prompt);
        EXPECT_EQ(form.rangeShown, c.range);
        EXPECT_EQ(controller->ejectCount(), c.ejectCount);
        EXPECT_EQ(form.stopCaption, QStringLiteral("&Stop"));
        // The skip-blank box belongs to erase alone and the tray-all buttons to device mode 1
        // alone.
        EXPECT_EQ(form.skipBlankShown, c.request.kind == LoadKind::Erase);
        EXPECT_EQ(form.trayAllShown, c.mode == 1);
        EXPECT_EQ(form.deviceMode, c.mode);
        // Only the burn rows show the disc range, so its fields are checked for them alone.
        if (c.range) {
            EXPECT_EQ(form.discCount, c.request.discCount);
            EXPECT_EQ(form.toShown, c.toShown);
            EXPECT_EQ(form.fromCaption, c.toShown ? QStringLiteral("Burn from backup disc #")
                                                  : QStringLiteral("Burn backup disc #"));
            EXPECT_EQ(form.fromDisc, c.from);
            EXPECT_EQ(form.toDisc, c.to);
        }
    }
}

// The read-index prompt keeps one text and a Cancel caption for both variants, and it differs from
// the other kinds in writing no event line.
TEST_F(LoadDiscTest, TheReadIndexPromptIsTheSameForEveryVariantAndWritesNoEventLine) {
    recorder('E');
    configure(0, {u'E'});
    for (PromptVariant variant : {PromptVariant::FirstDisc, PromptVariant::NextDisc}) {
        const drives::LoadDiscForm& form = open(simple(LoadKind::ReadIndex, variant)).form();
        EXPECT_EQ(form.prompt,
                  QStringLiteral("Please load the first backup disc (Backup #1) into drive, "
                                 "then press [OK] button to read backup index."));
        EXPECT_EQ(form.stopCaption, QStringLiteral("&Cancel"));
        EXPECT_EQ(controller->ejectCount(), 1);
    }
    // No event line has been written after both read-index prompts; the erase prompt that follows
    // writes the only one.
    EXPECT_TRUE(events().isEmpty());
    open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
    EXPECT_EQ(events(), QStringList{QStringLiteral("Ask for loading disc...")});
}

// The disc note is handed to the form as given.
TEST_F(LoadDiscTest, TheBurnPromptShowsTheDiscNote) {
    recorder('E');
    configure(0, {u'E'});
    LoadDiscRequest request = burn(PromptVariant::FirstDisc, 1, 0);
    request.discNote = QStringLiteral("This disc only need 1.0 MB, may use a CD disc instead.");
    EXPECT_EQ(open(request).form().discNote, request.discNote);
}

// Each case sets the several-drive eject options and counts which trays the open ejects. With four
// discs, one written and three drives, the three remaining discs open E, F and G; with two
// written, two discs remain and only E and F open.
TEST_F(LoadDiscTest, TheAutomaticEjectFollowsTheModesEjectOptions) {
    struct Case {
        const char* name;
        LoadDiscRequest request;
        int mode;
        bool eject, skipFirst, firstOfAction;
        std::vector<std::string> ejected;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"two of four discs on three drives",
         burn(PromptVariant::NextBackupDisc, 4, 2),
         1,
         true,
         false,
         false,
         {"E", "F"}},
        {"eject off", burn(PromptVariant::FirstDisc, 4, 0), 1, false, false, false, none},
        {"skip-first on the first prompt", burn(PromptVariant::FirstDisc, 4, 0), 1, true, true,
         true, none},
        {"skip-first on a later prompt",
         burn(PromptVariant::NextBackupDisc, 4, 1),
         1,
         true,
         true,
         false,
         {"E", "F", "G"}},
        {"autoloader", burn(PromptVariant::FirstDisc, 4, 0), 2, true, false, false, none},
        {"erase", simple(LoadKind::Erase, PromptVariant::NextDisc), 1, true, false, false, none},
        {"restore of disc 1 only", restoring(PromptVariant::FirstDisc, {1}, 0), 1, true, false,
         false, none},
        {"read index",
         simple(LoadKind::ReadIndex, PromptVariant::FirstDisc),
         1,
         true,
         false,
         false,
         {"E"}},
    };
    recorder('E');
    recorder('F');
    recorder('G');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.mode, {u'E', u'F', u'G'});
        state.context.editDevices().severalEject = c.eject ? 1 : 0;
        state.context.editDevices().severalSkipEjectFirst = c.skipFirst ? 1 : 0;
        LoadDiscRequest request = c.request;
        request.firstOfAction = c.firstOfAction;
        // Cleared so that only the calls of this open are read.
        engine.calls.clear();
        open(request);
        std::vector<std::string> ejected;
        char selected = 0;
        // The engine acts on the selected device, so each EjectMedium is credited to the letter
        // that ends the last SelectDeviceByLetter call; rfind at position 0 is a prefix test.
        for (const std::string& call : engine.calls) {
            if (call.rfind("SelectDeviceByLetter ", 0) == 0)
                selected = call.back();
            else if (call == "EjectMedium")
                ejected.emplace_back(1, selected);
        }
        EXPECT_EQ(ejected, c.ejected);
        // Every busy pointer shown during the open was taken down again.
        EXPECT_EQ(busy.open, 0);
    }

    // Single-drive mode reads its own options; a drive that cannot be selected opens no
    // tray, and the next one is opened in its place.
    configure(0, {u'E', u'F'});
    // Device mode 0 reads the single-drive options, not the several-drive ones set in the loop
    // above.
    state.context.editDevices().singleEject = 1;
    state.context.editDevices().singleSkipEjectFirst = 0;
    // E cannot be identified, so its tray stays shut and F's is opened in its place, still one
    // eject in all.
    engine.drives['E'].identifies = false;
    engine.calls.clear();
    open(burn(PromptVariant::FirstDisc, 4, 0)); // two drives: discs 1 and 2
    EXPECT_EQ(engine.callsOf("EjectMedium").size(), 1u);
    EXPECT_TRUE(engine.drives['F'].trayOpen);
}

// The grid keeps the configured order, F before E, and skips Z, which the engine does not have;
// rows past the found drives carry no drive.
TEST_F(LoadDiscTest, TheGridListsTheConfiguredRecordersThatAreFound) {
    recorder('E');
    recorder('F');
    configure(1, {u'F', u'Z', u'E'});
    const drives::LoadDiscForm& form =
        open(simple(LoadKind::Erase, PromptVariant::FirstDisc)).form();
    EXPECT_EQ(controller->listedDrives(), 2);
    EXPECT_EQ(form.rows[0].drive(), QStringLiteral("F:"));
    EXPECT_EQ(form.rows[1].drive(), QStringLiteral("E:"));
    EXPECT_FALSE(form.rows[0].name.isEmpty());
    EXPECT_FALSE(form.rows[2].hasDrive());
    EXPECT_TRUE(form.okEnabled && form.ejectAllEnabled && form.closeAllEnabled);
    EXPECT_TRUE(form.commandsEnabled);
    EXPECT_FALSE(form.statusShown);
    // open records the scanned recorders in the program state; the first entry there is E,
    // although the grid lists F first.
    ASSERT_FALSE(state.recorders.scanned.isEmpty());
    EXPECT_EQ(state.recorders.scanned.begin()->entry().left(3), QStringLiteral("E: "));

    // With none of the configured drives found, OK and both tray-all buttons are disabled.
    configure(1, {u'Y', u'Z'});
    const drives::LoadDiscForm& empty =
        open(simple(LoadKind::Erase, PromptVariant::FirstDisc)).form();
    EXPECT_EQ(controller->listedDrives(), 0);
    EXPECT_FALSE(empty.okEnabled || empty.ejectAllEnabled || empty.closeAllEnabled);
}

// First 4 and last 2 are swapped on OK into 2 to 4, and the answer carries the lower number. Only
// E's tray was open, so LoadMedium runs once; TestUnitReady runs four times, two while closing and
// two while checking.
TEST_F(LoadDiscTest, OkSwapsTheRangeClosesTraysAndHandsBackTheChoice) {
    recorder('E', media::kDvdPlusR).trayOpen = true;
    recorder('F', media::kDvdPlusR);
    configure(1, {u'E', u'F'});
    state.context.editDevices().severalEject = 0;
    LoadDiscController& dialog = open(burn(PromptVariant::FirstDisc, 4, 0));
    dialog.firstDiscChosen(4);
    dialog.lastDiscChosen(2);
    engine.calls.clear();
    dialog.confirm();
    EXPECT_TRUE(dialog.closed());
    EXPECT_TRUE(dialog.accepted());
    EXPECT_FALSE(dialog.answer().cancelled);
    EXPECT_EQ(dialog.answer().firstDisc, 2);
    EXPECT_EQ(dialog.form().fromDisc, 2);
    EXPECT_EQ(dialog.form().toDisc, 4);
    EXPECT_FALSE(run.stopRequested());
    // The open tray was closed before the check; every row was checked once.
    EXPECT_FALSE(engine.drives['E'].trayOpen);
    EXPECT_EQ(engine.callsOf("LoadMedium").size(), 1u);
    EXPECT_EQ(engine.callsOf("TestUnitReady").size(), 4u); // two to close, two to check
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(busy.open, 0);

    // With one list the second number follows the first.
    configure(0, {u'E'});
    LoadDiscController& single = open(burn(PromptVariant::FirstDisc, 4, 0));
    single.firstDiscChosen(3);
    single.confirm();
    EXPECT_EQ(single.answer().firstDisc, 3);
    EXPECT_EQ(single.form().toDisc, 3);
}

// The shell's skip-blank setting seeds the box, and OK writes the unticked box back to the shell.
TEST_F(LoadDiscTest, OkOfAnEraseHandsBackSkipBlank) {
    recorder('E', media::kCdRw);
    configure(0, {u'E'});
    state.shell.skipBlankDiscs = true;
    LoadDiscController& dialog = open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
    EXPECT_TRUE(dialog.form().skipBlank);
    dialog.skipBlankTicked(false);
    dialog.confirm();
    EXPECT_TRUE(dialog.accepted());
    EXPECT_FALSE(state.shell.skipBlankDiscs);
}

// E holds no disc (media 0) and F's tray is open, so the check finds no ready disc. The statuses
// are collected in the order onChanged first sees them.
TEST_F(LoadDiscTest, WithoutAReadyDiscOkSaysSoAndTheDialogStaysOpen) {
    recorder('E');
    recorder('F').trayOpen = true;
    configure(1, {u'E', u'F'});
    LoadDiscController& dialog = open(simple(LoadKind::Restore, PromptVariant::FirstDisc));
    QStringList statuses;
    dialog.onChanged = [&] {
        if (dialog.form().statusShown && !statuses.contains(dialog.form().status))
            statuses << dialog.form().status;
    };
    // The dialog stays open after the refusal and its commands are enabled again, so the user can
    // retry.
    dialog.confirm();
    EXPECT_FALSE(dialog.closed());
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Disc not Found"));
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Please make sure the disc is loaded and try again."));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Exclamation);
    EXPECT_TRUE(dialog.form().commandsEnabled);
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("Please wait..."), QStringLiteral("Detecting disc...")}));
    EXPECT_FALSE(run.stopRequested());

    // With a CD-R now in F, the second OK is accepted and shows no further message.
    engine.drives['F'].media = media::kCdR; // the user loads a disc and tries again
    dialog.confirm();
    EXPECT_TRUE(dialog.accepted());
    EXPECT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(busy.open, 0);
}

// E can burn only CDs (capabilities 11 and 12) and holds a DVD-R, so OK refuses it and opens its
// tray. F, which also writes DVDs, keeps its tray shut although it holds a DVD+RW.
TEST_F(LoadDiscTest, ACdOnlyRecorderRefusesToEraseAnythingButCdRw) {
    recorder('E', media::kDvdR).capabilities = {11, 12};                          // CD only
    recorder('F', media::kDvdPlusRw).capabilities = {11, 12, 13, 14, 15, 16, 17}; // DVD too
    configure(1, {u'E', u'F'});
    LoadDiscController& dialog = open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
    engine.calls.clear();
    dialog.confirm();
    EXPECT_FALSE(dialog.closed());
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Drive (E:) can only support the erasing of CD-RW disc."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_TRUE(engine.drives['E'].trayOpen);
    EXPECT_FALSE(engine.drives['F'].trayOpen) << "each row has its own refusal";
    EXPECT_TRUE(dialog.form().commandsEnabled);

    // A CD-RW in the CD-only recorder is erased.
    engine.drives['E'].media = media::kCdRw;
    dialog.confirm();
    EXPECT_TRUE(dialog.accepted());
    EXPECT_EQ(prompt.requests().size(), 1u);
}

// The pump hook acts once, on the first pass that shows "Detecting disc...", and either presses
// Stop or tries the close box. Both lead to a cancelled answer after the row being checked.
TEST_F(LoadDiscTest, StopOrTheCloseBoxDuringTheCheckCancelsAfterTheCurrentRow) {
    recorder('E');
    recorder('F');
    configure(1, {u'E', u'F'});
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Stop");
        LoadDiscController& dialog = open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
        bool asked = false;
        bool closeAllowed = true;
        // The pass number is not used; the asked flag keeps the hook from acting twice.
        pump.onPass = [&](int) {
            if (dialog.form().status != QStringLiteral("Detecting disc...") || asked)
                return;
            asked = true;
            if (closeBox)
                closeAllowed = dialog.mayClose();
            else
                dialog.stopAction();
        };
        engine.calls.clear();
        dialog.confirm();
        // Cleared so that the hook, which captures this pass's dialog and flags, does not run on
        // later passes.
        pump.onPass = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_TRUE(!closeBox || !closeAllowed) << "the close is refused while the check runs";
        EXPECT_TRUE(dialog.closed());
        EXPECT_FALSE(dialog.accepted());
        EXPECT_TRUE(dialog.answer().cancelled);
        EXPECT_FALSE(run.stopRequested()) << "the answer alone tells the action";
        EXPECT_TRUE(prompt.requests().empty()) << "no Disc not Found after a stop";
        // The stop came before the first row's test: that row was finished, no other.
        EXPECT_EQ(engine.callsOf("SelectDeviceByLetter").size(), 3u); // 2 to close, 1 to check
    }

    // Outside the work both close at once.
    LoadDiscController& idle = open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
    // With no check running, the close box is allowed at once and closes the dialog with a
    // cancelled answer.
    EXPECT_TRUE(idle.mayClose());
    EXPECT_TRUE(idle.closed());
    EXPECT_TRUE(idle.answer().cancelled);
    EXPECT_FALSE(run.stopRequested());
}

// With only E in use the four-disc plan shows one number. The hook adds F while the settings
// dialog runs, and the dialog rebuilds to two rows and the range 1 to 2, ejecting nothing although
// the eject option is on.
TEST_F(LoadDiscTest, TheDeviceButtonRebuildsThePromptAndTheGridWithoutEjecting) {
    recorder('E');
    recorder('F');
    configure(1, {u'E'});
    state.context.editDevices().severalEject = 1;
    LoadDiscController& dialog = open(burn(PromptVariant::FirstDisc, 4, 0));
    EXPECT_FALSE(dialog.form().toShown);
    deviceDialog.onRun = [this] {
        state.recorders.inUse = {u'E', u'F'};
    };
    engine.calls.clear();
    dialog.openDeviceSettings();
    // The rig's device command ran once, so the dialog reached it through the load-disc services.
    EXPECT_EQ(deviceDialogs, 1);
    EXPECT_EQ(dialog.listedDrives(), 2);
    EXPECT_TRUE(dialog.form().toShown);
    EXPECT_EQ(dialog.form().toDisc, 2);
    EXPECT_TRUE(engine.callsOf("EjectMedium").empty());
}

// Rows follow the configured order, so row 1 is F. Ejecting a locked drive unlocks it, and a row
// without a drive leaves every tray as it was.
TEST_F(LoadDiscTest, TheTrayButtonsWorkOnTheirDrives) {
    recorder('E', media::kCdRw);
    recorder('F', media::kCdRw);
    configure(1, {u'E', u'F'});
    LoadDiscController& dialog = open(simple(LoadKind::Erase, PromptVariant::FirstDisc));
    engine.drives['F'].locked = true;
    dialog.ejectTrayOfRow(1);
    EXPECT_TRUE(engine.drives['F'].trayOpen);
    EXPECT_FALSE(engine.drives['F'].locked);
    EXPECT_FALSE(engine.drives['E'].trayOpen);
    dialog.closeTrayOfRow(1);
    EXPECT_FALSE(engine.drives['F'].trayOpen);
    dialog.ejectTrayOfRow(3); // a row without a drive
    dialog.ejectAllTrays();
    EXPECT_TRUE(engine.drives['E'].trayOpen && engine.drives['F'].trayOpen);
    dialog.closeAllTrays();
    EXPECT_FALSE(engine.drives['E'].trayOpen || engine.drives['F'].trayOpen);
    EXPECT_TRUE(dialog.form().commandsEnabled && dialog.form().ejectAllEnabled);
    EXPECT_FALSE(dialog.closed());
    EXPECT_EQ(busy.open, 0);
}

// promptLoadDisc shows the scripted dialog and runs the next script entry on it. modalDialogOpen
// is held while the dialog is shown and restored afterwards.
TEST_F(LoadDiscTest, ThePromptHoldsModalDialogOpenAndAScriptAnswersIt) {
    recorder('E', media::kCdRw);
    configure(0, {u'E'});
    dialog.script.push_back([&](LoadDiscController& shown) {
        EXPECT_TRUE(state.gate.modalDialogOpen);
        shown.confirm();
    });
    // The first entry confirms, so the prompt returns an answer that is not cancelled.
    EXPECT_FALSE(
        discPrompt.promptLoadDisc(simple(LoadKind::Erase, PromptVariant::FirstDisc)).cancelled);
    EXPECT_FALSE(state.gate.modalDialogOpen);

    // The device settings inside the prompt leave it held.
    dialog.script.push_back([&](LoadDiscController& shown) {
        // The device command sets modalDialogOpen itself and then restores the earlier value,
        // which is still true inside the prompt.
        shown.openDeviceSettings();
        EXPECT_EQ(deviceDialogs, 1);
        EXPECT_TRUE(state.gate.modalDialogOpen);
    });
    // The second entry never confirms, so the dialog is left open and its answer comes back
    // cancelled, without a stop request on the run.
    EXPECT_TRUE(
        discPrompt.promptLoadDisc(simple(LoadKind::Erase, PromptVariant::NextDisc)).cancelled)
        << "a prompt left open is cancelled";
    EXPECT_FALSE(run.stopRequested());
    EXPECT_FALSE(state.gate.modalDialogOpen);
    // The shown list holds both forms in order, the second built from the next-disc variant.
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_TRUE(dialog.shown[1].prompt.startsWith(QStringLiteral("Please unload disc")));
}

} // namespace
} // namespace drivestest
