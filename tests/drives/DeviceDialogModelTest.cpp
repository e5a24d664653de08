// The device settings dialog without widgets, over a fake engine and a settings file: its
// drive lists after a scan, the tray buttons, the rescan, the check boxes, and closing,
// which always validates and saves.

#include "drives/DeviceDialogModel.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/CountingBusyPointer.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "discfs/MountId.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/Recorders.h"
#include "drives/SpeedChoices.h"
#include "drives/testing/FakeEngine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using drives::DeviceCheck;
using drives::DeviceDialogModel;
using drives::DriveListId;
using drives::SpeedListId;

class DeviceDialogModelTest : public ::testing::Test {
protected:
    // The Recorders get a factory that runs once per scan: it appends whether gate.actionBusy was
    // set at that moment, then returns a lookup that maps a letter the fake engine holds to a
    // synthesized mount id and any other letter to an empty string. With engine.drives holding
    // 'E', letter 'E' gets an id built from "Burner E", which the tests expect the lists to show
    // as "E: VNDR BURNER E". Members initialize in declaration order, so engine is built before
    // this captures it.
    DeviceDialogModelTest()
        : recorders(engine, [this] {
              // One entry per scan, so the vector's size counts scans and each value tells whether
              // an action held the window during that scan.
              scansWhileBusy.push_back(gate.actionBusy);
              return [this](char letter) {
                  // Tests register a drive with engine.drives['E'], whose operator[] inserts a
                  // default entry; count is nonzero only for such letters.
                  return engine.drives.count(letter)
                             ? discfs::synthesizeMountId("VNDR", std::string("Burner ") + letter,
                                                         "1.0", "0:0:0:0")
                             : std::string();
              };
          }) {
        // Points the settings path into the temp dir, so no settings file exists there until load
        // writes one or a save creates it.
        core::setContextPath(context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString((dir / "VORKAN2.dat").string()));
        // Records every list the model moves the focus to, in order, so tests can check which list
        // a refusal or a tray button pointed at.
        model.onFocus = [this](DriveListId list) {
            focused.push_back(list);
        };
    }

    // Stored settings as the program has read them, shown in the dialog when it loads.
    void load(const QByteArray& devices) {
        QFile file(context.settingsFile());
        // An ASSERT failing here returns only from this helper; the calling test goes on with an
        // unwritten file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The given lines go under a [Devices] header, so callers pass only key=value lines, and
        // an empty argument gives a section with no keys.
        file.write("[Devices]\n" + devices);
        file.close();
        // The read fills context and recorderSets, and loadSettingsIntoForm copies from them, so
        // the read has to come first.
        drives::readDeviceSettings(context, recorderSets);
        model.loadSettingsIntoForm();
    }

    // The dialog loaded and activated.
    void open(const QByteArray& devices) {
        load(devices);
        // Loading alone scans nothing and leaves every drive list empty; the first activation is
        // what runs the scan.
        model.windowActivated();
    }

    const drives::DriveChoice& list(DriveListId id) const {
        // The form's drive lists are indexed by the numeric value of DriveListId.
        return model.form().drives[static_cast<std::size_t>(id)];
    }
    QString shown(DriveListId id) const { return list(id).shown(); }
    std::optional<QString> stored(const QString& key) const {
        // Reads the file afresh on each call, so it shows what the latest save wrote; an absent
        // key gives nullopt, which differs from an empty value.
        return core::IniFile::load(context.settingsFile()).value(QStringLiteral("Devices"), key);
    }

    testsupport::TempDir dir;
    core::ProgramContext context;
    core::UiGate gate;
    core::RecorderSets recorderSets;
    drives::FakeEngine engine;
    drives::Recorders recorders;
    core::ScriptedMessagePrompt prompt;
    core::ScriptedEventPump pump;
    core::CountingBusyPointer busy;
    core::RecordingLauncher launcher;
    // The model keeps references to the members above, so it is declared after all of them; busy
    // alone is passed as a pointer.
    DeviceDialogModel model{{.context = context,
                             .gate = gate,
                             .recorderSets = recorderSets,
                             .recorders = recorders,
                             .prompt = prompt,
                             .pump = pump,
                             .busy = &busy,
                             .launcher = launcher}};
    std::vector<DriveListId> focused;
    // Filled by the factory in the recorders' initializer.
    std::vector<bool> scansWhileBusy;
};

TEST_F(DeviceDialogModelTest, ShowsTheStoredSettingsAndListsNoDriveBeforeTheFirstActivation) {
    // The form's speeds run ReadCd, ReadDvd, WriteCd, WriteDvd, so -5, 13, 7, 45 become 0, 13, 7,
    // 1. The error maxima show as list indexes one below the stored value: 4 and 2 become 3 and 1.
    // The checks run single eject, single skip, multi eject, multi skip, bad disc: the keys left
    // out take their defaults 1 and 0.
    load("dvcType=2\ndvcReadCD=-5\ndvcWriteCD=7\ndvcReadDVD=13\ndvcWriteDVD=45\ndvcS_Eject=0\n"
         "dvcM_ErrorMax=4\ndvcAL_ErrorMax=2\ndvcAL_BadDisc=0\ndvcAL_Command3=changer --next\n");
    const drives::DeviceDialogForm& form = model.form();
    EXPECT_EQ(form.mode, 2);
    EXPECT_EQ(form.page, 2);
    EXPECT_EQ(form.speeds, (std::array<int, 4>{0, 13, 7, 1})) << "-5 shows Max.; 45 became 1";
    EXPECT_EQ(form.errorMax, (std::array<int, 2>{3, 1}));
    EXPECT_EQ(form.checks, (std::array<bool, 5>{false, true, true, false, false}));
    EXPECT_EQ(form.commands[3], QStringLiteral("changer --next"));
    for (const drives::DriveChoice& choice : form.drives)
        EXPECT_TRUE(choice.entries.isEmpty());
    // Loading the form makes no engine call, so nothing is scanned before activation.
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(DeviceDialogModelTest, TheSpeedListsOfferTheRelativeChoicesThenEverySecondMultiple) {
    // The first four entries are the relative choices; after them come the multiples from the
    // highest down in steps of two. CD runs 52 to 2, which is 26 entries, 30 in all; DVD runs 20
    // to 2, which is 10 entries, 14 in all.
    const QStringList cd = drives::speedListEntries(drives::SpeedKind::Cd);
    const QStringList dvd = drives::speedListEntries(drives::SpeedKind::Dvd);
    ASSERT_EQ(cd.size(), 30);
    ASSERT_EQ(dvd.size(), 14);
    EXPECT_EQ(cd.mid(0, 5), (QStringList{"Max.", "High", "Medium", "Low", "52x"}));
    EXPECT_EQ(cd[29], QStringLiteral("2x"));
    EXPECT_EQ(dvd[4], QStringLiteral("20x"));
    EXPECT_EQ(dvd[13], QStringLiteral("2x"));
    // For an index of 4 or more the multiple is the highest one minus twice (index - 4). CD index
    // 29 gives 52 - 50 = 2, and DVD index 13 gives 20 - 18 = 2.
    EXPECT_EQ(drives::fixedSpeedMultiple(drives::SpeedKind::Cd, 29), 2);
    EXPECT_EQ(drives::fixedSpeedMultiple(drives::SpeedKind::Dvd, 13), 2);
}

TEST_F(DeviceDialogModelTest, WithoutARecorderEveryListShowsNilAndOkSavesNoDrive) {
    // dvcS_Name names E, but the fake engine has no drives, so the stored letter cannot be
    // offered.
    open("dvcS_Name=E\n");
    for (const drives::DriveChoice& choice : model.form().drives) {
        EXPECT_EQ(choice.entries, QStringList{QStringLiteral("Nil")});
        EXPECT_EQ(choice.chosen, 0);
    }
    EXPECT_EQ(model.form().trayButtons, (std::array<bool, 6>{}));
    // The first engine call of the scan; its arguments are checked as the string the fake engine
    // records.
    EXPECT_EQ(engine.calls[0], "InitializeASPI 0 1");
    // With nothing but Nil, single-drive mode passes the save's checks without a prompt and stores
    // an empty drive name.
    EXPECT_TRUE(model.saveDeviceSettings());
    EXPECT_EQ(stored(QStringLiteral("dvcS_Name")), QString());
    EXPECT_EQ(stored(QStringLiteral("dvcType")), QStringLiteral("0"));
    EXPECT_TRUE(recorderSets.inUse.isEmpty());
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(DeviceDialogModelTest, OneRecorderAtTheFirstActivationChoosesSingleDriveTheRescanDoesNot) {
    engine.drives['E'];
    // Several-drives mode is stored with two names, but the scan finds only E.
    open("dvcType=1\ndvcM_Name1=E\ndvcM_Name2=F\n");
    // Finding exactly one recorder at the first activation switches both the mode and the shown
    // page to single-drive.
    EXPECT_EQ(model.form().mode, 0);
    EXPECT_EQ(model.form().page, 0);
    EXPECT_EQ(shown(DriveListId::Single), QStringLiteral("E: VNDR BURNER E"));
    EXPECT_EQ(recorderSets.scanned.size(), 1);
    EXPECT_EQ(model.foundRecorders(), 1);

    model.chooseMode(1);
    // The rescan keeps the mode just chosen and reports the scan in an information message listing
    // every drive found.
    model.refreshDrives();
    EXPECT_EQ(model.form().mode, 1);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Drive Information"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Information);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("This system has 1 CD/DVD drive connected.\n\nE: VNDR BURNER E"));

    model.windowActivated(); // later activations do nothing
    EXPECT_EQ(model.form().mode, 1);
}

TEST_F(DeviceDialogModelTest, EachListChoosesItsRememberedDrive) {
    engine.drives['E'];
    engine.drives['F'];
    // Multi2's stored "Exyz" is matched by its first letter, so it shows E; Multi3 has no key and
    // shows Nil.
    open("dvcType=1\ndvcS_Name=F\ndvcM_Name1=F\ndvcM_Name2=Exyz\ndvcM_Name4=G\ndvcAL_Name=G\n");
    EXPECT_EQ(model.form().mode, 1);
    EXPECT_EQ(list(DriveListId::Multi1).entries,
              (QStringList{"E: VNDR BURNER E", "F: VNDR BURNER F"}));
    // Multi1 offers no Nil entry, while Multi2 offers Nil first, which shifts its recorder indexes
    // up by one.
    EXPECT_EQ(list(DriveListId::Multi2).entries,
              (QStringList{"Nil", "E: VNDR BURNER E", "F: VNDR BURNER F"}));
    EXPECT_EQ(shown(DriveListId::Single), QStringLiteral("F: VNDR BURNER F"));
    EXPECT_EQ(shown(DriveListId::Multi1), QStringLiteral("F: VNDR BURNER F"));
    EXPECT_EQ(shown(DriveListId::Multi2), QStringLiteral("E: VNDR BURNER E"));
    EXPECT_EQ(shown(DriveListId::Multi3), QStringLiteral("Nil"));
    // G is gone: the first recorder where no "Nil" is offered, else "Nil".
    EXPECT_EQ(shown(DriveListId::Multi4), QStringLiteral("Nil"));
    // The autoloader list offers no Nil, so its missing G falls back to the first recorder, E.
    EXPECT_EQ(shown(DriveListId::Autoloader), QStringLiteral("E: VNDR BURNER E"));
    // Only the lists that show a drive (Single, Multi1 and Multi2) enable their tray button;
    // Multi3 and Multi4 show Nil.
    EXPECT_EQ(model.form().trayButtons,
              (std::array<bool, 6>{true, true, true, false, false, false}));

    model.refreshDrives();
    EXPECT_EQ(prompt.requests().back().text,
              QStringLiteral("This system has 2 CD/DVD drives connected.\n\nE: VNDR BURNER E\n"
                             "F: VNDR BURNER F"));
}

TEST_F(DeviceDialogModelTest, TheRescanGivesUpUnsavedDriveChoicesButKeepsTheOtherChoices) {
    engine.drives['E'];
    engine.drives['F'];
    open("dvcS_Name=E\n");
    // On the single list, index 1 is F, so both this and Multi3's index 2 differ from what was
    // stored.
    model.chooseDrive(DriveListId::Single, 1);
    model.chooseDrive(DriveListId::Multi3, 2);
    model.chooseSpeed(SpeedListId::WriteDvd, 6);
    model.setChecked(DeviceCheck::MultiEject, false);
    model.chooseErrorMax(1, 4);
    model.setCommand(0, QStringLiteral("next"));
    // The rescan puts every drive list back to the stored choice, E for Single and Nil for Multi3,
    // while speeds, checks, error maxima and commands keep the unsaved edits.
    model.refreshDrives();
    EXPECT_EQ(shown(DriveListId::Single), QStringLiteral("E: VNDR BURNER E"));
    EXPECT_EQ(shown(DriveListId::Multi3), QStringLiteral("Nil"));
    EXPECT_EQ(model.form().speeds[static_cast<std::size_t>(SpeedListId::WriteDvd)], 6);
    EXPECT_FALSE(model.form().checks[static_cast<std::size_t>(DeviceCheck::MultiEject)]);
    EXPECT_EQ(model.form().errorMax[1], 4);
    EXPECT_EQ(model.form().commands[0], QStringLiteral("next"));
    EXPECT_TRUE(model.form().rescanEnabled);
}

TEST_F(DeviceDialogModelTest, WithoutRecordersTheRescanSaysSo) {
    open("");
    model.refreshDrives();
    ASSERT_EQ(prompt.requests().size(), 1u);
    // With no recorder, the rescan shows this single line instead of the drive list.
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("No CD/DVD drive connected."));
}

TEST_F(DeviceDialogModelTest, OpenedWhileAnActionHoldsTheWindowItStillScansAndOffersItsTrays) {
    engine.drives['E'];
    gate.actionBusy = true; // the load-disc prompt of a running action opened it
    // The activation still scans while the action holds the window, so the tray button of the
    // found drive is enabled.
    open("dvcS_Name=E\n");
    EXPECT_EQ(model.form().trayButtons[0], true);
    model.refreshDrives();
    EXPECT_EQ(prompt.requests().size(), 1u) << "the rescan ran";
    EXPECT_EQ(engine.callsOf("InitializeASPI").size(), 2u);
    // One scan for the activation and one for the rescan, both run while the action was busy.
    EXPECT_EQ(scansWhileBusy, (std::vector<bool>{true, true}));
    EXPECT_TRUE(gate.actionBusy) << "the action's span is left as it was";

    gate.actionBusy = false;
    model.refreshDrives();
    EXPECT_EQ(scansWhileBusy, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(gate.actionBusy);
    // Every busy pointer the scans showed has been taken down again.
    EXPECT_EQ(busy.open, 0);
}

TEST_F(DeviceDialogModelTest, TrayButtonsFollowTheirListsAndOpenOrCloseThatTray) {
    engine.drives['E'];
    engine.drives['F'];
    // With no stored names, Single and Multi1, which offer no Nil, show the first recorder E; the
    // other multi lists show Nil.
    open("");
    EXPECT_EQ(model.form().trayButtons,
              (std::array<bool, 6>{true, true, false, false, false, false}));
    // Index 2 on a list that starts with Nil is F, which enables tray button 5; index 0 is Nil and
    // disables it again.
    model.chooseDrive(DriveListId::Multi5, 2);
    EXPECT_TRUE(model.form().trayButtons[5]);
    model.chooseDrive(DriveListId::Multi5, 0);
    EXPECT_FALSE(model.form().trayButtons[5]);
    model.ejectTray(DriveListId::Multi5); // disabled: nothing
    // Index 1 on the single list is F, so the eject below selects F.
    model.chooseDrive(DriveListId::Single, 1);

    engine.calls.clear();
    model.ejectTray(DriveListId::Single);
    model.closeTray(DriveListId::Multi1);
    // The eject selects the drive, unlocks it and ejects; the close selects Multi1's E and loads.
    // Each tray action then returns the focus to its list.
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"SelectDeviceByLetter F", "UnlockMedium", "EjectMedium",
                                        "SelectDeviceByLetter E", "LoadMedium"}));
    EXPECT_EQ(focused, (std::vector<DriveListId>{DriveListId::Single, DriveListId::Multi1}));
    EXPECT_EQ(busy.shows, 3); // the first activation and the two trays
    EXPECT_EQ(busy.open, 0);

    engine.calls.clear();
    // Selecting Q fails in the fake engine, so no unlock, eject or load call follows.
    model.ejectOrCloseTray(QChar(u'Q'), false); // a letter the engine cannot select
    EXPECT_EQ(engine.calls, std::vector<std::string>{"SelectDeviceByLetter Q"});
}

TEST_F(DeviceDialogModelTest, TheSkipFirstBoxNeedsTheEjectBoxOfItsPage) {
    // The bad-disc box has no key here and keeps its default, checked.
    open("dvcS_Eject=0\ndvcS_SkipEjectFirst=0\ndvcM_Eject=0\ndvcM_SkipEjectFirst=0\n");
    const auto checks = [this] {
        return model.form().checks;
    };
    // Checking a skip-first box also checks the eject box of its page: single eject becomes true
    // as well.
    model.setChecked(DeviceCheck::SingleSkipEjectFirst, true);
    EXPECT_EQ(checks(), (std::array<bool, 5>{true, true, false, false, true}));
    model.setChecked(DeviceCheck::MultiSkipEjectFirst, true);
    EXPECT_EQ(checks(), (std::array<bool, 5>{true, true, true, true, true}));
    // Unchecking an eject box also unchecks its page's skip-first box, while the other page stays
    // as it was.
    model.setChecked(DeviceCheck::SingleEject, false);
    EXPECT_EQ(checks(), (std::array<bool, 5>{false, false, true, true, true}));
    // Unchecking a skip-first box leaves the eject box checked.
    model.setChecked(DeviceCheck::MultiSkipEjectFirst, false);
    EXPECT_EQ(checks(), (std::array<bool, 5>{false, false, true, false, true}));
    model.setChecked(DeviceCheck::MultiEject, true);
    // The bad-disc box has no such link and changes alone.
    model.setChecked(DeviceCheck::AutoloaderBadDisc, false);
    EXPECT_EQ(checks(), (std::array<bool, 5>{false, false, true, false, false}));
}

TEST_F(DeviceDialogModelTest, SeveralDrivesModeWithOneDriveAsksToChangeToSingleDrive) {
    engine.drives['E'];
    engine.drives['F'];
    open("dvcType=1\ndvcM_Name1=E\n");
    const QByteArray before = [this] {
        QFile file(context.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Answering No refuses the save, keeps the several-drives mode and moves the focus to Multi2,
    // the list still needing a drive.
    prompt.answerNext(core::MessageAnswer::No);
    EXPECT_FALSE(model.saveDeviceSettings());
    ASSERT_EQ(prompt.requests().size(), 1u);
    const core::MessageRequest& question = prompt.requests()[0];
    EXPECT_EQ(question.text,
              QStringLiteral("Please select at least two drives in \"Multiple-drive\" mode.\n"
                             "Do you want to change to \"Single-drive\" mode?"));
    EXPECT_EQ(question.title, QStringLiteral("Error"));
    EXPECT_EQ(question.buttons, core::MessageButtons::YesNo);
    EXPECT_EQ(question.icon, core::MessageIcon::Exclamation);
    EXPECT_EQ(focused, std::vector<DriveListId>{DriveListId::Multi2});
    EXPECT_EQ(model.form().mode, 1);
    QFile file(context.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "nothing written";

    prompt.answerNext(core::MessageAnswer::Yes);
    // Answering Yes switches to single-drive mode but still refuses this save, so the dialog stays
    // open and shows the new mode.
    EXPECT_FALSE(model.saveDeviceSettings());
    EXPECT_EQ(model.form().mode, 0);
    EXPECT_EQ(model.form().page, 0);
    // The single list shows E by default, so dvcS_Name is saved as E, while Multi1's E is saved
    // from its own page.
    EXPECT_TRUE(model.saveDeviceSettings()) << "the next save writes single-drive mode";
    EXPECT_EQ(stored(QStringLiteral("dvcType")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("dvcM_Name1")), QStringLiteral("E"));
    EXPECT_EQ(stored(QStringLiteral("dvcS_Name")), QStringLiteral("E"));
    EXPECT_EQ(recorderSets.inUse.drives(), QStringLiteral("E:"));
}

TEST_F(DeviceDialogModelTest, TheSameRecorderTwiceIsRefusedWithTheFocusOnTheLaterList) {
    engine.drives['E'];
    engine.drives['F'];
    // F is chosen in both Multi2 and Multi4.
    open("dvcType=1\ndvcM_Name1=E\ndvcM_Name2=F\ndvcM_Name4=F\n");
    EXPECT_FALSE(model.saveDeviceSettings());
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Drive name duplicated."));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::Ok);
    // The duplicate is reported on the later of the two lists, Multi4.
    EXPECT_EQ(focused, std::vector<DriveListId>{DriveListId::Multi4});
    // dvcM_Eject was not in the file, so its absence proves that no key at all was written.
    EXPECT_FALSE(stored(QStringLiteral("dvcM_Eject")).has_value()) << "nothing written";

    // Index 0 on Multi4 is Nil, which leaves E and F once each.
    model.chooseDrive(DriveListId::Multi4, 0);
    EXPECT_TRUE(model.saveDeviceSettings());
    EXPECT_EQ(recorderSets.inUse.drives(), QStringLiteral("E:F:"));
}

TEST_F(DeviceDialogModelTest, ASaveWritesThePagesOfEveryModeAsTheyAreShown) {
    engine.drives['E'];
    engine.drives['F'];
    open("dvcType=0\ndvcS_Name=F\n");
    // Multi2 index 1 is E because its list starts with Nil; Autoloader index 1 is F because its
    // list does not.
    model.chooseDrive(DriveListId::Multi2, 1);
    model.chooseDrive(DriveListId::Autoloader, 1);
    model.chooseSpeed(SpeedListId::ReadCd, 29);
    model.chooseSpeed(SpeedListId::WriteDvd, 13);
    // The list index is stored plus one: index 4 is written as 5, and the autoloader's default
    // index 0 as 1.
    model.chooseErrorMax(0, 4);
    model.setChecked(DeviceCheck::AutoloaderBadDisc, false);
    model.setCommand(4, QStringLiteral("rotate"));
    EXPECT_TRUE(model.saveDeviceSettings());
    // Every mode's page is written though the mode is 0: Multi1 shows its default E, Multi2 was
    // set to E, and Multi3's Nil is stored as an empty name.
    const std::pair<const char*, const char*> keys[] = {
        {"dvcType", "0"},        {"dvcReadCD", "29"},          {"dvcReadDVD", "0"},
        {"dvcWriteCD", "0"},     {"dvcWriteDVD", "13"},        {"dvcS_Name", "F"},
        {"dvcS_Eject", "1"},     {"dvcS_SkipEjectFirst", "1"}, {"dvcM_Name1", "E"},
        {"dvcM_Name2", "E"},     {"dvcM_Name3", ""},           {"dvcM_ErrorMax", "5"},
        {"dvcM_Eject", "1"},     {"dvcM_SkipEjectFirst", "0"}, {"dvcAL_Name", "F"},
        {"dvcAL_ErrorMax", "1"}, {"dvcAL_BadDisc", "0"},       {"dvcAL_Command4", "rotate"},
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    EXPECT_EQ(context.devices().readCdSpeed, 29) << "the settings are read again";
    // Only the drives of the saved mode are in use, here the single drive F.
    EXPECT_EQ(recorderSets.inUse.drives(), QStringLiteral("F:"));
    EXPECT_EQ(busy.open, 0);
}

TEST_F(DeviceDialogModelTest, NoSaveWritesTheDriveListsBeforeTheyAreFilled) {
    engine.drives['E'];
    engine.drives['F'];
    load("dvcS_Name=F\n");

    // Closed while the first activation lets events through: the dialog waits for its scan.
    std::optional<bool> savedMeanwhile;
    // The pump calls onPass while the first activation lets events through, which stands in for a
    // close arriving during the scan.
    pump.onPass = [&](int) {
        savedMeanwhile = model.saveDeviceSettings();
    };
    model.windowActivated();
    pump.onPass = nullptr;
    // A save during that scan is refused with no message and writes nothing.
    EXPECT_EQ(savedMeanwhile, false);
    EXPECT_FALSE(stored(QStringLiteral("dvcType")).has_value()) << "nothing written";
    EXPECT_TRUE(prompt.requests().empty());
    // Once the activation has finished, the same save goes through.
    EXPECT_TRUE(model.saveDeviceSettings());
    EXPECT_EQ(stored(QStringLiteral("dvcS_Name")), QStringLiteral("F"));
}

// A settings file that cannot be read (here a folder) or written (its folder is a file): the
// save says so and why, the dialog stays open with the user's choices, and a later save writes
// them once the file is usable again.
TEST_F(DeviceDialogModelTest, ASettingsFileThatCannotBeReadOrWrittenKeepsTheDialogOpen) {
    engine.drives['E'];
    open("dvcS_Name=E\n");
    model.setChecked(DeviceCheck::SingleEject, false);
    const QString settings = context.settingsFile();
    // The code below creates this path as a regular file, so nothing can be created beneath it.
    const QString notAFolder = QString::fromStdString((dir / "file").string());
    ASSERT_TRUE(QFile::remove(settings));
    // A directory now stands where the settings file was.
    ASSERT_TRUE(QDir().mkdir(settings));
    // The temporary QFile creates an empty file and closes it when destroyed.
    QFile(notAFolder).open(QIODevice::WriteOnly);

    const std::pair<QString, QString> cases[] = {
        {settings, QStringLiteral("The device settings could not be saved to \"%1\" (the file is "
                                  "not a regular file).")
                       .arg(settings)},
        {notAFolder + QStringLiteral("/VORKAN2.dat"),
         QStringLiteral("The device settings could not be saved to \"%1/VORKAN2.dat\" (the file "
                        "cannot be written: ")
             .arg(notAFolder)},
    };
    int busyWhenTold = -1;
    // Takes the busy pointer count at the moment each message is shown.
    prompt.onAsk = [&](const core::MessageRequest&) {
        busyWhenTold = busy.open;
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file.toStdString());
        core::setContextPath(context, &core::ProgramPaths::settingsFile, file);
        const std::size_t before = prompt.requests().size();
        EXPECT_FALSE(model.saveDeviceSettings());
        ASSERT_EQ(prompt.requests().size(), before + 1);
        const core::MessageRequest& told = prompt.requests().back();
        EXPECT_TRUE(told.text.startsWith(text)) << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith(QStringLiteral(").")));
        EXPECT_EQ(told.title, QStringLiteral("Error"));
        EXPECT_EQ(told.icon, core::MessageIcon::Critical);
        EXPECT_EQ(told.buttons, core::MessageButtons::Ok);
        EXPECT_FALSE(model.form().checks[0]) << "the choice stays in the dialog";
        // A refused save does not read the settings again, so the values in use keep the file's 1.
        EXPECT_EQ(context.devices().singleEject, 1)
            << "the settings in use stay as the file has them";
        EXPECT_EQ(busyWhenTold, 0) << "the normal pointer while the message is shown";
    }

    // Removing the directory lets the next save create the file at the original path.
    ASSERT_TRUE(QDir().rmdir(settings));
    core::setContextPath(context, &core::ProgramPaths::settingsFile, settings);
    EXPECT_TRUE(model.saveDeviceSettings());
    EXPECT_EQ(stored(QStringLiteral("dvcS_Eject")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("dvcS_Name")), QStringLiteral("E"));
    EXPECT_EQ(context.devices().singleEject, 0);
}

TEST_F(DeviceDialogModelTest, ASaveBeforeTheFirstActivationScansFirst) {
    engine.drives['E'];
    engine.drives['F'];
    load("dvcS_Name=F\n");
    // A save before any activation scans once itself, so the stored F can be found and written.
    EXPECT_TRUE(model.saveDeviceSettings());
    EXPECT_EQ(engine.callsOf("InitializeASPI").size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("dvcS_Name")), QStringLiteral("F"));
}

} // namespace
