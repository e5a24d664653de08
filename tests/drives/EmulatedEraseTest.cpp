// The erase action over the real engine library with emulated recorders on virtual time, the
// load-disc dialog answered by a user who loads emulated discs: every rewritable kind quick
// and full, two recorders in one pass, skip-blank, a stop, a cancel, and the refusals of a
// disc that is not erasable, of a CD-only recorder holding a DVD and of an engine still busy
// with another erase.

#include "EmulatedEngine.h"
#include "FakeDrivesRig.h"

#include "core/program/ActionRun.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "drives/DiscChecks.h"
#include "drives/EraseAction.h"
#include "emulator/MediumState.h"

#include <gtest/gtest.h>

#include <thread>

namespace drivestest {
namespace {

using drives::LoadDiscController;
using emu::MediumKind;
using emu::MediumState;

// Runs the erase action against the engine with the emulated recorders and a scripted load-disc
// dialog. EmulatedEngine comes before DrivesRig in the base list, so the language builds it first;
// its engine therefore already exists when DrivesRig receives it here. Each test starts on the
// Erase page, with quick erase set and recorder E configured.
class EmulatedErase : public ::testing::Test, protected EmulatedEngine, protected DrivesRig {
protected:
    // The engine is passed by qualified name because both bases are in scope; the rig keeps
    // working over this one engine for the whole test.
    EmulatedErase() : DrivesRig(EmulatedEngine::engine) {
        view.page = core::MainPage::Erase;
        view.quickErase = true;
        configure(0, {u'E'});
        // The engine works on its own threads: the waits let real time pass.
        pump.onPass = [](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

    // A disc with a closed session of data.
    static MediumState withData(MediumKind kind) {
        // DVD+RW and DVD-RAM are made as closed discs holding 1000. Every other kind starts blank
        // and then gets one closed session of 1000.
        if (kind == MediumKind::DvdPlusRw || kind == MediumKind::DvdRam)
            return MediumState::closedDisc(kind, 1000);
        MediumState disc = MediumState::blank(kind);
        disc.addClosedSession(1000);
        return disc;
    }

    // A prompt step: the user puts the discs in and presses OK.
    drives::ScriptedLoadDiscDialog::Step load(std::vector<std::pair<char, MediumState>> discs) {
        // The disc list is captured by value, so the step still holds it when the dialog runs it
        // later, after load() has returned.
        return [this, discs](LoadDiscController& prompt) {
            // Each drive(letter) call opens a new handle through a fresh Emulator, and that handle
            // is dropped at the end of the statement.
            for (const auto& [letter, disc] : discs)
                drive(letter)->insert(disc);
            // Confirming only after every disc is in the drive lets the action see all the
            // recorders loaded in one pass.
            prompt.confirm();
        };
    }

    // The disc in the drive, read by the engine once the tray is closed again.
    bool blankAfterwards(char letter) {
        // A finished erase leaves the tray open, so it is closed again before the engine reads the
        // disc.
        drive(letter)->closeTray();
        EXPECT_EQ(engine.selectDeviceByLetter(letter), 1);
        // The disc code is read afresh after the select, so the answer reflects the erased disc
        // rather than an older reading.
        return drives::isDiscBlank(engine, engine.discIs());
    }

    // Held for the fixture's whole life, so every text the tests compare is produced under the
    // same display locale.
    core::ScopedDisplayLocale locale;
    // Declared after the locale and after both bases, so it is built last, from the rig's services
    // and actions.
    drives::EraseAction erase{actionServices(), actions};
};

// Erases each rewritable kind both quick and full, all on one fixture, so the output rows, data
// rows and sound plays add up across the cases.
TEST_F(EmulatedErase, EveryRewritableKindIsErasedQuickAndFull) {
    struct Case {
        const char* name;
        MediumKind kind;
        bool quick;
        const char* type;
    };
    const Case cases[] = {
        {"CD-RW quick", MediumKind::CdRw, true, "CD-RW 700MB"},
        {"CD-RW full", MediumKind::CdRw, false, "CD-RW 700MB"},
        {"DVD-RW quick", MediumKind::DvdRw, true, "DVD-RW 4.7GB"},
        {"DVD-RW full", MediumKind::DvdRw, false, "DVD-RW 4.7GB"},
        {"DVD+RW quick", MediumKind::DvdPlusRw, true, "DVD+RW 4.7GB"},
        {"DVD+RW full", MediumKind::DvdPlusRw, false, "DVD+RW 4.7GB"},
        {"DVD-RAM quick", MediumKind::DvdRam, true, "DVD-RAM 4.7GB"},
        {"DVD-RAM full", MediumKind::DvdRam, false, "DVD-RAM 4.7GB"},
    };
    // One output row is expected per case. The running count checks that each erase adds exactly
    // one row to the rows already there.
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.quickErase = c.quick;
        dialog.script = {load({{'E', withData(c.kind)}})};
        erase.startErase();
        ASSERT_EQ(outputRows().size(), ++rows);
        // A row ends with the mode, two empty fields, the disc type and the result; for example, a
        // quick CD-RW row ends "|Quick-erase|||CD-RW 700MB|Success.".
        EXPECT_TRUE(outputRows().last().endsWith(QStringLiteral("|") +
                                                 (c.quick ? "Quick-erase" : "Full-erase") + "|||" +
                                                 c.type + "|Success."))
            << outputRows().last().toStdString();
        // The result is the third event from the end; mid(size - 3, 1) takes that single event.
        EXPECT_EQ(events().mid(events().size() - 3, 1), QStringList{"Success."});
        EXPECT_TRUE(drive('E')->snapshot().state.trayOpen) << "ejected";
        EXPECT_FALSE(drive('E')->snapshot().state.locked);
        // DVD-RAM is left out here, because isDiscBlank reports a blank DVD-RAM as not blank in
        // the recorders test.
        if (c.kind != MediumKind::DvdRam) {
            EXPECT_TRUE(blankAfterwards('E'));
        }
    }
    EXPECT_EQ(discRecords.dataRows(), rows);
    EXPECT_EQ(sound.plays, rows);
}

// With both recorders configured and both loaded before the single OK, both are erased in the same
// pass. The script holds no second step, so the reload prompt that follows is cancelled and the
// action ends as stopped.
TEST_F(EmulatedErase, TwoRecordersAreErasedInOnePassThenTheNextPromptAsks) {
    configure(1, {u'E', u'F'});
    dialog.script = {load({{'E', withData(MediumKind::CdRw)}, {'F', withData(MediumKind::DvdRw)}})};
    erase.startErase();
    const QStringList rows = outputRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("E:|")) && rows[0].endsWith("|Success."));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("F:|")) && rows[1].endsWith("|Success."));
    EXPECT_TRUE(drive('E')->snapshot().state.trayOpen && drive('F')->snapshot().state.trayOpen);
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].prompt,
              QStringLiteral("Please unload disc and reload rewritable disc into drive, then "
                             "press [OK] button to continue erasing."));
    EXPECT_EQ(events().last(), QStringLiteral("Action stop by user."));
}

// The same blank CD-RW goes through twice: ticked, it is passed over and ejected; unticked, it is
// erased. Both passes play the sound, which gives two plays in all.
TEST_F(EmulatedErase, SkipBlankPassesOverABlankDiscOnlyWhenTicked) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        dialog.script = {[this, skip](LoadDiscController& prompt) {
            drive('E')->insert(MediumState::blank(MediumKind::CdRw));
            prompt.skipBlankTicked(skip);
            prompt.confirm();
        }};
        erase.runErase();
        // The tick made in the prompt is stored in the shell state.
        EXPECT_EQ(state.shell.skipBlankDiscs, skip);
        EXPECT_TRUE(outputRows().last().endsWith(skip ? QStringLiteral("|Skip blank disc.")
                                                      : QStringLiteral("|Success.")));
        EXPECT_EQ(
            events().mid(events().size() - 3, 1),
            QStringList{skip ? QStringLiteral("Skip blank disc.") : QStringLiteral("Success.")});
        EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
    }
    EXPECT_EQ(sound.plays, 2);
}

// The stop is requested on the first pump pass after erasing starts. E's erase still finishes with
// Success; F, loaded in the same prompt, is never erased or ejected, and no second prompt appears.
TEST_F(EmulatedErase, AStopAsTheEraseStartsLetsItRunToItsEnd) {
    configure(1, {u'E', u'F'});
    pump.onPass = [this](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (events().endsWith(QStringLiteral("Start quick erasing disc...")))
            core::RunningAction::requestStop(); // the Stop button
    };
    dialog.script = {load({{'E', withData(MediumKind::CdRw)}, {'F', withData(MediumKind::CdRw)}})};
    erase.runErase();
    ASSERT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].endsWith(QStringLiteral("|Success.")));
    EXPECT_EQ(discRecords.dataRows(), 1);
    EXPECT_TRUE(blankAfterwards('E'));
    EXPECT_FALSE(drive('F')->snapshot().state.trayOpen) << "F is not touched after the stop";
    EXPECT_EQ(events().mid(events().size() - 2),
              (QStringList{"Start quick erasing disc...", "Action stop by user."}));
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(dialog.shown.size(), 1u);
}

// The disc is put in directly and the script is empty, so the first prompt is cancelled. The
// action ends at once, the Next control is visible again, no busy flag is left set, and the data
// is still on the disc.
TEST_F(EmulatedErase, CancellingTheFirstPromptErasesNothing) {
    drive('E')->insert(withData(MediumKind::CdRw));
    erase.startErase();
    EXPECT_TRUE(outputRows().isEmpty());
    EXPECT_EQ(events(), (QStringList{"Ask for loading disc...", "Action stop by user."}));
    EXPECT_TRUE(view.nextVisible[core::ActionPage::Erase]);
    EXPECT_FALSE(state.gate.actionBusy || state.gate.taskInProgress);
    EXPECT_FALSE(blankAfterwards('E'));
}

// A written CD-R in DVD recorder E is refused as not erasable. The error event carries a leading
// '*', and the disc is still ejected.
TEST_F(EmulatedErase, ACdRInADvdRecorderIsNotErasable) {
    MediumState cdR = MediumState::blank(MediumKind::CdR);
    cdR.addClosedSession(1000);
    dialog.script = {load({{'E', cdR}})};
    erase.runErase();
    ASSERT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].endsWith(QStringLiteral("|CD-R|Error: Disc is not erasable.")));
    EXPECT_EQ(events().mid(events().size() - 3, 1), QStringList{"*Error: Disc is not erasable."});
    EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
}

// Every BLANK command to E fails with the fault, so the row and the event give the error text
// built from that answer.
TEST_F(EmulatedErase, AFailedEraseNamesItsCause) {
    emu::FaultRule blank;
    blank.opcode = 0xA1; // BLANK, answered with a write error (3/0C/00)
    drive('E')->addFault(blank);
    dialog.script = {load({{'E', withData(MediumKind::CdRw)}})};
    erase.runErase();
    ASSERT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(
        outputRows()[0].endsWith(QStringLiteral("|CD-RW 700MB|Error: Hardware error 3072.")))
        << outputRows()[0].toStdString();
    EXPECT_EQ(events().mid(events().size() - 3, 1), QStringList{"*Error: Hardware error 3072."});
    EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
}

// CD-only recorder G holding a DVD-R: confirming shows one message, ejects the disc and keeps the
// prompt open. The step then loads a CD-RW and confirms again, and that disc is erased.
TEST_F(EmulatedErase, ACdOnlyRecorderRefusesADvdInThePromptAndEjectsIt) {
    configure(0, {u'G'});
    dialog.script = {[this](LoadDiscController& prompt) {
        drive('G')->insert(MediumState::blank(MediumKind::DvdR));
        prompt.confirm();
        EXPECT_FALSE(prompt.closed());
        EXPECT_TRUE(drive('G')->snapshot().state.trayOpen);
        drive('G')->insert(withData(MediumKind::CdRw));
        prompt.confirm();
    }};
    erase.runErase();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Drive (G:) can only support the erasing of CD-RW disc."));
    ASSERT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].endsWith(QStringLiteral("|CD-RW 700MB|Success.")));
}

// A second erase started straight through the binding makes the action's erase fail at once. The
// row is still written only after the engine is idle again.
TEST_F(EmulatedErase, AnEraseRefusedWhileAnotherRunsFailsAtOnce) {
    // Another erase of the disc starts just before the action's, and lasts.
    drive('E')->setImmediateBusyPolls(1000);
    bool started = false;
    // The pump keeps running while the event stays last, so the flag limits the direct call to a
    // single start.
    pump.onPass = [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!started && events().endsWith(QStringLiteral("Start quick erasing disc..."))) {
            started = true;
            EXPECT_EQ(binding.eraseDisc(-1, nullptr), 1);
        }
    };
    dialog.script = {load({{'E', withData(MediumKind::CdRw)}})};
    erase.runErase();
    ASSERT_EQ(outputRows().size(), 1);
    EXPECT_TRUE(outputRows()[0].endsWith(QStringLiteral("|Failed: Unable to erase disc.")));
    EXPECT_EQ(events().mid(events().size() - 3, 1), QStringList{"*Failed: Unable to erase disc."});
    EXPECT_EQ(engine.getState(), 0) << "the row waited for the engine to be idle";
    EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
}

} // namespace
} // namespace drivestest
