// The device settings dialog's widgets offscreen, over its model with a fake engine: the
// controls show the model, the first showing scans, and OK, the close box and Esc all save,
// a refused save keeping the dialog open with the focus on the list at fault.

#include "drives/ui/DeviceDialog.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "discfs/MountId.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/Recorders.h"
#include "drives/testing/FakeEngine.h"
#include "tests/support/DialogKeys.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

using drives::DeviceCheck;
using drives::DriveListId;
using drives::ui::DeviceDialog;

class DeviceDialogTest : public ::testing::Test {
protected:
    // Only E and F are in the engine's table, and the lookup below gives an identifier only for
    // these letters. So every scan finds exactly these two recorders.
    DeviceDialogTest() {
        engine.drives['E'];
        engine.drives['F'];
        // The settings file lives in the temporary directory, so each test starts from the file
        // that open writes.
        core::setContextPath(context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString((dir / "VORKAN2.dat").string()));
    }

    // The dialog on the stored `devices`, shown and activated.
    std::unique_ptr<DeviceDialog> open(const QByteArray& devices) {
        // Opening with WriteOnly truncates the file, so each open starts from only the given keys
        // under a [Devices] header. readDeviceSettings then loads them into recorderSets before
        // the model is built.
        QFile file(context.settingsFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Devices]\n" + devices);
        file.close();
        drives::readDeviceSettings(context, recorderSets);
        // The calls are cleared so that the wait below can only end on a call made by the dialog's
        // first showing, which starts the scan.
        engine.calls.clear();
        // A new dialog over a new model for each opening, as the program opens it.
        model = std::make_unique<drives::DeviceDialogModel>(
            drives::DeviceDialogServices{.context = context,
                                         .gate = gate,
                                         .recorderSets = recorderSets,
                                         .recorders = recorders,
                                         .prompt = prompt,
                                         .pump = pump,
                                         .busy = nullptr,
                                         .launcher = launcher});
        auto dialog = std::make_unique<DeviceDialog>(*model, QStringLiteral(CORE_RESOURCE_DIR));
        dialog->show();
        // The first engine call marks that the scan at the first showing has begun. If no call
        // comes, the expectation fails and the dialog is returned anyway.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.calls.empty(); }));
        return dialog;
    }

    QString stored(const char* key) const {
        return core::IniFile::load(context.settingsFile())
            .value(QStringLiteral("Devices"), QString::fromLatin1(key))
            .value_or(QStringLiteral("<none>"));
    }

    testsupport::TempDir dir;
    core::ProgramContext context;
    core::UiGate gate;
    core::RecorderSets recorderSets;
    drives::FakeEngine engine;
    // The factory hands out the lookup used at each scan, and every known letter gets the same
    // identifier. So both drives appear as "X: VNDR BURNER".
    drives::Recorders recorders{engine, [this] {
                                    return [this](char letter) {
                                        return engine.drives.count(letter)
                                                   ? discfs::synthesizeMountId("VNDR", "Burner",
                                                                               "1", "0:0:0:0")
                                                   : std::string();
                                    };
                                }};
    core::ScriptedMessagePrompt prompt;
    core::ScriptedEventPump pump;
    core::RecordingLauncher launcher;
    std::unique_ptr<drives::DeviceDialogModel> model;
};

TEST_F(DeviceDialogTest, ShowsTheSettingsAndTheRecordersFoundAtTheFirstShowing) {
    // dvcType=1 selects the multi-drive option and page 1. Multi3 has no stored name and shows
    // "Nil". Multi2 holds Nil plus the two recorders, three items in all. dvcWriteCD=5 is a list
    // index, which shows "50x".
    auto dialog = open("dvcType=1\ndvcM_Name1=F\ndvcM_Name2=E\ndvcWriteCD=5\ndvcM_Eject=0\n"
                       "dvcAL_Command2=next disc\n");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Device Settings"));
    EXPECT_EQ(dialog->modeOptions()->checkedId(), 1);
    EXPECT_EQ(dialog->pages()->currentIndex(), 1);
    EXPECT_EQ(dialog->driveList(DriveListId::Multi1)->currentText(),
              QStringLiteral("F: VNDR BURNER"));
    EXPECT_EQ(dialog->driveList(DriveListId::Multi2)->currentText(),
              QStringLiteral("E: VNDR BURNER"));
    EXPECT_EQ(dialog->driveList(DriveListId::Multi3)->currentText(), QStringLiteral("Nil"));
    EXPECT_EQ(dialog->driveList(DriveListId::Multi2)->count(), 3);
    EXPECT_EQ(dialog->speedList(drives::SpeedListId::WriteCd)->currentText(),
              QStringLiteral("50x"));
    EXPECT_EQ(dialog->speedList(drives::SpeedListId::WriteCd)->count(), 30);
    EXPECT_EQ(dialog->speedList(drives::SpeedListId::ReadDvd)->count(), 14);
    EXPECT_EQ(dialog->errorMaxList(0)->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(dialog->checkBox(DeviceCheck::MultiEject)->isChecked());
    EXPECT_EQ(dialog->commandLine(2)->text(), QStringLiteral("next disc"));
    // A row's tray buttons are enabled only while its drive list names a drive. Row 2 has E, row 3
    // has Nil.
    EXPECT_TRUE(dialog->ejectButton(2)->isEnabled());
    EXPECT_FALSE(dialog->closeTrayButton(3)->isEnabled());

    // Choices reach the model; the tray buttons follow the lists.
    dialog->driveList(DriveListId::Multi3)->setCurrentIndex(2);
    // Item 2 of the Multi3 list is F, the recorders following Nil in letter order. So the
    // close-tray click selects F and loads its medium.
    EXPECT_TRUE(dialog->closeTrayButton(3)->isEnabled());
    engine.calls.clear();
    dialog->closeTrayButton(3)->click();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"SelectDeviceByLetter F", "LoadMedium"}));
    // After a tray button is used, the focus goes back to the drive list of its row.
    EXPECT_EQ(dialog->focusWidget(), dialog->driveList(DriveListId::Multi3));
    // Checking SkipEjectFirst also checks MultiEject, which was stored unchecked as dvcM_Eject=0.
    dialog->checkBox(DeviceCheck::MultiSkipEjectFirst)->click();
    EXPECT_TRUE(dialog->checkBox(DeviceCheck::MultiEject)->isChecked());
    // Turning to another tab does not change the mode option.
    dialog->pages()->setCurrentIndex(2); // a tab only shows its page
    EXPECT_EQ(dialog->modeOptions()->checkedId(), 1);
    QTest::keyClicks(dialog->commandLine(0), QStringLiteral("load"));
    dialog->speedList(drives::SpeedListId::ReadDvd)->setCurrentIndex(13);
    // Index 2 of the second error list is stored as 3 in dvcAL_ErrorMax.
    dialog->errorMaxList(1)->setCurrentIndex(2);

    // Multi3 is put back to Nil, so only F and E are saved and become the set in use, in list
    // order.
    dialog->driveList(DriveListId::Multi3)->setCurrentIndex(0);
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored("dvcM_Name1"), QStringLiteral("F"));
    EXPECT_EQ(stored("dvcM_Name2"), QStringLiteral("E"));
    EXPECT_EQ(stored("dvcM_SkipEjectFirst"), QStringLiteral("1"));
    EXPECT_EQ(stored("dvcAL_Command0"), QStringLiteral("load"));
    EXPECT_EQ(stored("dvcReadDVD"), QStringLiteral("13"));
    EXPECT_EQ(stored("dvcAL_ErrorMax"), QStringLiteral("3"));
    EXPECT_EQ(recorderSets.inUse.drives(), QStringLiteral("F:E:"));
}

// Enter presses OK on every page, wherever the focus is but on a button the user moved to:
// a drive list, a check box, a command line, a speed list; never an Eject.
TEST_F(DeviceDialogTest, EnterPressesOkOnEveryPage) {
    // One stored setting for each mode, single-drive, multi-drive and autoloader, opening on its
    // own page.
    for (const QByteArray& devices : {QByteArray("dvcType=0\ndvcS_Name=E\n"),
                                      QByteArray("dvcType=1\ndvcM_Name1=F\ndvcM_Name2=E\n"),
                                      QByteArray("dvcType=2\ndvcAL_Name=E\n")}) {
        SCOPED_TRACE(devices.toStdString());
        int saves = 0;
        // DialogKeys calls the factory for a fresh dialog at each stop, so the counter connected
        // here sees every acceptance of every opening.
        testsupport::DialogKeys keys([&]() -> std::unique_ptr<QDialog> {
            auto dialog = open(devices);
            QObject::connect(dialog.get(), &QDialog::accepted, [&saves] { ++saves; });
            return dialog;
        });
        const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"&OK\""));
        testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&OK"));
        // OK saved and closed the dialog each time, and only then.
        const auto okPresses = std::count_if(stops.begin(), stops.end(), [](const auto& stop) {
            return stop.pressed == QStringList{QStringLiteral("&OK")};
        });
        EXPECT_EQ(saves, okPresses);
    }
}

// Beside the autoloader's command lines the page says that they are never run.
TEST_F(DeviceDialogTest, TheAutoloaderPageSaysItsCommandLinesAreOnlyKept) {
    auto dialog = open("dvcType=2\ndvcAL_Command0=load\n");
    ASSERT_EQ(dialog->pages()->currentIndex(), 2);
    QLabel* note = nullptr;
    // The note is found by its exact text among the labels of the autoloader page, so rewording it
    // fails this test.
    for (QLabel* label : dialog->pages()->currentWidget()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("The command lines are kept and shown only: the "
                                            "program never runs them."))
            note = label;
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(dialog->commandLine(0)->isVisible());
}

TEST_F(DeviceDialogTest, TheCloseBoxAndEscSaveLikeOk) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "close box");
        // Each pass reopens from dvcType=0 with no stored drive. Item 1 of the single list is
        // expected to save as F.
        auto dialog = open("dvcType=0\n");
        dialog->driveList(DriveListId::Single)->setCurrentIndex(1);
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored("dvcS_Name"), QStringLiteral("F"));
        EXPECT_EQ(recorderSets.inUse.drives(), QStringLiteral("F:"));
        // Cleared so that the next pass's open waits for its own scan.
        engine.calls.clear();
    }
}

// Multi1 names E and Multi2 is empty. Each way of closing asks the prompt, and a No answer keeps
// the dialog open with the focus on the empty Multi2 list.
TEST_F(DeviceDialogTest, ARefusedSaveKeepsTheDialogOpenWhicheverWayItIsClosed) {
    auto dialog = open("dvcType=1\ndvcM_Name1=E\n");
    prompt.answerNext(core::MessageAnswer::No);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->driveList(DriveListId::Multi2));
    prompt.answerNext(core::MessageAnswer::No);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    prompt.answerNext(core::MessageAnswer::No);
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    // After three refusals the file still holds only what open wrote.
    EXPECT_EQ(stored("dvcType"), QStringLiteral("1"));
    EXPECT_EQ(stored("dvcM_Eject"), QStringLiteral("<none>")) << "nothing written";

    // A Yes answer switches to single-drive mode and its page without closing. The next OK then
    // saves with no further prompt, so four prompts in all: close box, Esc, and two OKs.
    prompt.answerNext(core::MessageAnswer::Yes); // change to single-drive mode
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->modeOptions()->checkedId(), 0);
    EXPECT_EQ(dialog->pages()->currentIndex(), 0);
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored("dvcType"), QStringLiteral("0"));
    EXPECT_EQ(prompt.requests().size(), 4u);
}

TEST_F(DeviceDialogTest, TheRescanButtonTellsTheRecordersAndF1OpensTheHelp) {
    // The help pages are created empty, because only their paths matter. F1 must open the Device
    // Mode page beside the configured contents file.
    const QString help = QString::fromStdString((dir / "help").string());
    QDir().mkpath(help);
    for (const char* page : {"Contents.htm", "Device Mode.htm"}) {
        QFile file(help + u'/' + QLatin1String(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    core::setContextPath(context, &core::ProgramPaths::helpFile,
                         help + QStringLiteral("/Contents.htm"));
    // An empty string leaves only the [Devices] header, so all settings are read as absent.
    auto dialog = open("");
    EXPECT_EQ(dialog->rescanButton()->text(), QStringLiteral("Reset CD/DVD &Drive"));
    // The rescan reports the recorders it found, two here, in one message, and the button is
    // enabled again afterwards.
    dialog->rescanButton()->click();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_TRUE(prompt.requests()[0].text.startsWith(QStringLiteral("This system has 2 CD/DVD")));
    EXPECT_TRUE(dialog->rescanButton()->isEnabled());

    // Shift+F1 must open no help; only a plain F1 opens the page.
    QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(launcher.openedUrls.empty());
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    ASSERT_EQ(launcher.openedUrls.size(), 1u);
    EXPECT_TRUE(launcher.openedUrls[0].toLocalFile().endsWith(QStringLiteral("/Device Mode.htm")));
}

} // namespace
