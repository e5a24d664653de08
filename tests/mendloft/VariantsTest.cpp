// What the shared drives do differently in the restore kit, each case run as both programs
// over a fake engine: the device settings without the autoloader's keys, the engine never
// set up again, the device dialog without an autoloader page or help, the first prompt's
// eject, and the restore summary without a device line.

#include "core/testing/ContextPaths.h"
#include "tests/drives/FakeDrivesRig.h"

#include "core/settings/IniFile.h"
#include "core/testing/RecordingLauncher.h"
#include "drives/ActionSummary.h"
#include "drives/DeviceDialogModel.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/RecorderCheck.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace drivestest {
namespace {

using core::Program;

// A settings file as the main program leaves it: an autoloader configured besides a
// single drive, and the kit's own key.
const QByteArray kMainProgramDevices = "[Devices]\n"
                                       "dvcType=2\n"
                                       "dvcS_Name=E\n"
                                       "dvcAL_Name=G\n"
                                       "dvcAL_ErrorMax=3\n"
                                       "dvcAL_BadDisc=0\n"
                                       "dvcAL_Command0=loader --next\n";

// Gives each instantiation its name suffix, so every TEST_P below shows up twice, ending in
// "/main" and "/kit"; any program other than Main is named "kit".
QString variantName(Program program) {
    return program == Program::Main ? QStringLiteral("main") : QStringLiteral("kit");
}

// Each test gets a fresh FakeDrivesRig built for the program under test. The constructor points
// the rig's context at settings.dat in the rig's folder, so writeSettings, stored and the code
// under test all read and write one file.
class VariantsTest : public ::testing::TestWithParam<Program> {
protected:
    VariantsTest() : rig(GetParam()) {
        core::setContextPath(rig.state.context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString((rig.dir / "settings.dat").string()));
    }

    // WriteOnly truncates, so `text` replaces whatever an earlier call wrote; the file closes when
    // `file` leaves scope, so the bytes are on disk before the test reads them.
    void writeSettings(const QByteArray& text) {
        QFile file(rig.state.context.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Loads the file again on each call so it sees what the dialog's save just wrote; the tests
    // treat a key missing from [Devices] as std::nullopt.
    std::optional<QString> stored(const char* key) const {
        return core::IniFile::load(rig.state.context.settingsFile())
            .value(QStringLiteral("Devices"), QString::fromLatin1(key));
    }
    // True for the RestoreKit instantiation; the tests use it to pick each program's expected
    // value.
    bool kit() const { return GetParam() == Program::RestoreKit; }

    // The device settings dialog over recorder E, loaded and activated.
    drives::DeviceDialogModel& openDeviceDialog() {
        // Recorder E is added before the model is built, so the dialog's drive lists have a
        // scanned entry to show.
        rig.recorder('E');
        // Kept as a member so the returned reference stays valid for the rest of the test; a
        // second call replaces the earlier model.
        model = std::make_unique<drives::DeviceDialogModel>(
            drives::DeviceDialogServices{.context = rig.state.context,
                                         .gate = rig.state.gate,
                                         .recorderSets = rig.state.recorders,
                                         .recorders = rig.recorders,
                                         .prompt = rig.prompt,
                                         .pump = rig.pump,
                                         .busy = &rig.busy,
                                         .launcher = launcher});
        // The form is filled from the settings file first and then activated, the order in which
        // the dialog opens.
        model->loadSettingsIntoForm();
        model->windowActivated();
        return *model;
    }

    FakeDrivesRig rig;
    core::RecordingLauncher launcher;
    std::unique_ptr<drives::DeviceDialogModel> model;
};

TEST_P(VariantsTest, TheKitNeitherReadsNorWritesTheAutoloadersKeys) {
    writeSettings(kMainProgramDevices);
    drives::readDeviceSettings(rig.state.context, rig.state.recorders);
    const core::DeviceSettings& read = rig.state.context.devices();
    // Both programs read the mode (2) and the single drive (E); they differ only in what they read
    // of the autoloader.
    EXPECT_EQ(read.deviceMode, 2);
    EXPECT_EQ(read.singleDrive, QStringLiteral("E"));
    // Mode 2 configures no drive in the kit: every drive command finds no device.
    EXPECT_EQ(rig.state.recorders.inUse.drives(), kit() ? QString() : QStringLiteral("G:"));
    // In the kit the autoloader fields keep their defaults (no drive, error max 1, bad disc 1,
    // empty command 0); the main program takes G, 3, 0 and "loader --next" from the file.
    EXPECT_EQ(read.autoloaderDrive, kit() ? QString() : QStringLiteral("G"));
    EXPECT_EQ(read.autoloaderErrorMax, kit() ? 1 : 3);
    EXPECT_EQ(read.autoloaderBadDisc, kit() ? 1 : 0);
    EXPECT_EQ(read.autoloaderCommands[0], kit() ? QString() : QStringLiteral("loader --next"));

    // The device dialog's save: the kit leaves every autoloader key as the main program
    // wrote it and writes none it did not find; the main program writes them all, its
    // autoloader drive as its list shows it (G is not among the recorders: the list shows the
    // first one).
    drives::DeviceDialogModel& dialog = openDeviceDialog();
    // Mode 0 is single-drive, stored as dvcType=0, and with recorder E picked the recorders in use
    // become "E:".
    dialog.chooseMode(0);
    ASSERT_TRUE(dialog.saveDeviceSettings());
    EXPECT_EQ(stored("dvcType"), QStringLiteral("0"));
    // This key is not in kMainProgramDevices, so both programs write it.
    EXPECT_EQ(stored("dvcM_ErrorMax"), QStringLiteral("1"));
    EXPECT_EQ(stored("dvcAL_Name"), kit() ? QStringLiteral("G") : QStringLiteral("E"));
    EXPECT_EQ(stored("dvcAL_ErrorMax"), QStringLiteral("3"));
    EXPECT_EQ(stored("dvcAL_BadDisc"), QStringLiteral("0"));
    EXPECT_EQ(stored("dvcAL_Command0"), QStringLiteral("loader --next"));
    // Command1 was not in the file: the kit writes no such key, while the main program writes it
    // with an empty value.
    EXPECT_EQ(stored("dvcAL_Command1"), kit() ? std::nullopt : std::optional(QString()));
    EXPECT_EQ(rig.state.recorders.inUse.drives(), QStringLiteral("E:"));
}

TEST_P(VariantsTest, TheKitsDeviceDialogHasNoAutoloaderListAndNoHelp) {
    // Both help pages are created empty beside each other, so the main program's help request has
    // a page to open; the kit must open none.
    core::setContextPath(rig.state.context, &core::ProgramPaths::helpFile,
                         QString::fromStdString((rig.dir / "Contents.htm").string()));
    // Opening for writing creates the file; the temporary QFile closes at the end of the
    // statement.
    QFile(rig.state.context.helpFile()).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString((rig.dir / "Device Mode.htm").string()))
        .open(QIODevice::WriteOnly);
    drives::DeviceDialogModel& dialog = openDeviceDialog();
    EXPECT_EQ(dialog.hasAutoloaderPage(), !kit());
    // The autoloader list is found by DriveListId::Autoloader cast to an index; drives[0], the
    // single-drive list, holds the recorder in both programs.
    const drives::DriveChoice& autoloader =
        dialog.form().drives[static_cast<std::size_t>(drives::DriveListId::Autoloader)];
    ASSERT_FALSE(rig.state.recorders.scanned.isEmpty());
    const QString recorder = rig.state.recorders.scanned.begin()->entry();
    // A scanned entry starts with the drive and a space, such as "E: " followed by the rest of the
    // entry.
    ASSERT_TRUE(recorder.startsWith(QStringLiteral("E: ")));
    EXPECT_EQ(autoloader.entries, kit() ? QStringList{drives::kNoDrive} : QStringList{recorder});
    EXPECT_EQ(dialog.form().drives[0].entries, QStringList{recorder});
    // The main program opens one URL through the recording launcher; the kit opens none.
    dialog.helpRequested();
    EXPECT_EQ(launcher.openedUrls.size(), kit() ? 0u : 1u);
}

TEST_P(VariantsTest, TheKitNeverSetsTheEngineUpAgainButTheDriveCheckStillListsTheRecorders) {
    rig.recorder('E');
    // Both programs report 1, but only the main program sends the two engine calls.
    EXPECT_EQ(rig.recorders.initializeEngine(), 1);
    if (kit())
        EXPECT_TRUE(rig.engine.calls.empty());
    else
        EXPECT_EQ(rig.engine.calls,
                  (std::vector<std::string>{"InitializeASPI 0 1", "SetCacheSize 67108864"}));

    // Cleared so that the counts below cover only the drive check. configure(0, {u'E'}) sets
    // single-drive mode with E.
    rig.engine.calls.clear();
    rig.configure(0, {u'E'});
    // The check still fills the scanned recorders in the kit, without setting the engine up again.
    EXPECT_TRUE(drives::checkDrivesForDiscType(rig.state.gate, rig.state.recorders, rig.recorders,
                                               rig.prompt, &rig.busy, 0));
    ASSERT_EQ(rig.state.recorders.scanned.size(), 1);
    EXPECT_EQ(rig.state.recorders.scanned.begin()->drive(), QStringLiteral("E:"));
    EXPECT_EQ(rig.engine.callsOf("InitializeASPI").size(), kit() ? 0u : 1u);
    EXPECT_EQ(rig.engine.callsOf("SetCacheSize").size(), kit() ? 0u : 1u);
}

TEST_P(VariantsTest, TheKitEjectsForTheFirstDiscEvenWithTheSkipFirstOptionOn) {
    rig.recorder('E');
    rig.configure(0, {u'E'});
    // Eject and skip-eject-first are both on, so the main program skips the eject for the first
    // disc while the kit ejects anyway.
    rig.state.context.editDevices().singleEject = 1;
    rig.state.context.editDevices().singleSkipEjectFirst = 1;
    for (const drives::LoadKind kind : {drives::LoadKind::ReadIndex, drives::LoadKind::Restore}) {
        // The kind is printed on a failure, so it shows which of the two load kinds failed.
        SCOPED_TRACE(static_cast<int>(kind));
        drives::LoadDiscRequest request;
        request.kind = kind;
        request.variant = drives::PromptVariant::FirstDisc;
        request.restoreDiscs = {1, 2};
        request.firstOfAction = true;
        // Cleared on each pass so each kind counts only its own eject.
        rig.engine.calls.clear();
        drives::LoadDiscController controller(rig.loadDiscServices(), request);
        controller.loadWindow();
        // The eject is counted only after activation, the point where the first disc's prompt
        // acts.
        controller.windowActivated();
        EXPECT_EQ(rig.engine.callsOf("EjectMedium").size(), kit() ? 1u : 0u);
    }
}

TEST_P(VariantsTest, TheKitsRestoreSummaryNamesTheDeviceOnlyWhenThereIsNone) {
    rig.view.page = core::MainPage::Restore;
    // The event log is replaced on each call, so the second summary's lines are not added after
    // the first's; job and restore are null because no action runs.
    const auto firstLines = [this] {
        rig.eventLog = core::RecordingEventLog(&rig.state.shell);
        drives::showActionSummary({.context = rig.state.context,
                                   .shell = rig.state.shell,
                                   .recorders = rig.state.recorders,
                                   .view = rig.view,
                                   .grids = rig.grids,
                                   .verifyReports = rig.verifyReports,
                                   .eventLog = rig.eventLog,
                                   .pump = rig.pump,
                                   .job = nullptr,
                                   .restore = nullptr},
                                  core::ActionPage::Restore);
        // mid returns fewer lines when fewer were logged, so the kit's one-line result shows that
        // no device line followed.
        return rig.events().mid(0, 2);
    };
    rig.configure(0, {u'E'});
    EXPECT_EQ(firstLines(), kit()
                                ? QStringList{QStringLiteral("*No file selected to be restored.")}
                                : (QStringList{QStringLiteral("*No file selected to be restored."),
                                               QStringLiteral("Device mode:  Single-drive (E:)")}));
    // With no drive configured, both programs log the starred "<Nil>" device line.
    rig.configure(0, {});
    EXPECT_EQ(firstLines(), (QStringList{QStringLiteral("*No file selected to be restored."),
                                         QStringLiteral("*Device mode: <Nil>")}));
}

// Each TEST_P runs once for the main program and once for the kit, named by variantName.
INSTANTIATE_TEST_SUITE_P(BothPrograms, VariantsTest,
                         ::testing::Values(Program::Main, Program::RestoreKit),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return variantName(info.param).toStdString();
                         });

} // namespace
} // namespace drivestest
