#pragma once
// The drives' services for tests of their logic and of their actions: a scripted user, event
// pump on a fake clock, the event lines as they are written, the window and its lists, disc
// records in a private folder, and the load-disc dialog answered by a script. DrivesRig runs
// over any engine; FakeDrivesRig over the fake engine, whose recorders' mount identifiers
// name CD-ROM devices. Both run as either program.

#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscAccess.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/records/DiscRecords.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/CountingBusyPointer.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/testing/TestProgramState.h"
#include "core/verify/VerifyReports.h"
#include "discfs/MountId.h"
#include "drives/ActionServices.h"
#include "drives/DeviceDialogRunner.h"
#include "drives/DeviceServices.h"
#include "drives/LoadDiscController.h"
#include "drives/LoadDiscPrompt.h"
#include "drives/Recorders.h"
#include "drives/testing/FakeEngine.h"
#include "drives/testing/ScriptedLoadDiscDialog.h"
#include "job/BackupJob.h"
#include "tests/support/TempDir.h"

#include <QStringList>

namespace drivestest {

// The device settings dialog, which the test's hook may stand in for.
class HookedDeviceDialog final : public drives::DeviceDialogRunner {
public:
    void runDeviceDialog() override {
        ++runs;
        if (onRun)
            onRun();
    }
    int runs = 0;
    std::function<void()> onRun;
};

// The action drivers as far as the drives' actions call back into them.
class CountingSummaries final : public core::ActionDrivers {
public:
    void startBackup() override {}
    void startErase() override {}
    void showActionSummary(core::ActionPage page) override { pages.push_back(page); }
    void reportBackupPlan() override {}
    std::vector<core::ActionPage> pages;
};

class DrivesRig {
public:
    // discReader: what the actions read discs through; none there unless given.
    DrivesRig(drives::Engine& engine,
              std::function<drives::MountIdLookup()> mountIds = drives::systemMountIds,
              core::Program program = core::Program::Main, core::DiscAccess* discReader = nullptr)
        : state(program), recorders(engine, std::move(mountIds), program),
          discs(discReader ? discReader : &noDiscs),
          discRecords(QString::fromStdString((dir / "DiscLog.dat").string()), QString()),
          drives(state.context, state.gate, state.recorders, recorders, prompt, &busy,
                 deviceDialog),
          discPrompt(loadDiscServices(), state.gate, dialog) {
        state.context.editSettings().PlaySound = true;
        state.context.setTempFolder(QString::fromStdString(dir.path().string()) + u'/');
        core::setContextPath(state.context, &core::ProgramPaths::dataFolder,
                             QString::fromStdString(dir.path().string()));
    }

    // The device mode and its drives, as the device settings give them.
    void configure(int mode, const core::RecorderSet& configured) {
        state.context.editDevices().deviceMode = mode;
        state.recorders.inUse = configured;
    }

    drives::LoadDiscServices loadDiscServices() {
        return {.context = state.context,
                .shell = state.shell,
                .recorderSets = state.recorders,
                .recorders = recorders,
                .prompt = prompt,
                .eventLog = eventLog,
                .pump = pump,
                .busy = &busy,
                .openDeviceSettingsDialog = [this] {
                    openDeviceSettingsDialog();
                }};
    }

    // backupJob: the backup page's job, the rig's own unless given.
    drives::ActionServices actionServices(const job::BackupJob* backupJob = nullptr) {
        return {.context = state.context,
                .gate = state.gate,
                .shell = state.shell,
                .recorders = state.recorders,
                .engine = recorders.engine(),
                .discs = *discs,
                .view = view,
                .eventLog = eventLog,
                .pump = pump,
                .prompt = prompt,
                .grids = grids,
                .discRecords = discRecords,
                .verifyReports = verifyReports,
                .sound = sound,
                .clock = clock,
                .drives = drives,
                .discPrompt = discPrompt,
                .openDeviceSettingsDialog = [this] { openDeviceSettingsDialog(); },
                .job = backupJob ? backupJob : &job,
                .restore = nullptr};
    }

    // The main window's device command: the dialog with modalDialogOpen and taskInProgress.
    void openDeviceSettingsDialog() {
        ++deviceDialogs;
        const bool modal = state.gate.modalDialogOpen;
        const bool task = state.gate.taskInProgress;
        state.gate.modalDialogOpen = state.gate.taskInProgress = true;
        deviceDialog.runDeviceDialog();
        state.gate.modalDialogOpen = modal;
        state.gate.taskInProgress = task;
    }

    QStringList events() const { return eventLog.texts(); }
    // The erase page's output rows, one text per row: the eight columns joined by "|".
    QStringList outputRows(core::ActionPage page = core::ActionPage::Erase) const {
        QStringList rows;
        const core::OutputGrid& output = grids.output(page);
        for (int row = 1; row <= output.dataRows(); ++row) {
            const core::DiscRecord record = output.record(row);
            QStringList cells;
            for (int column = 0; column < core::DiscRecord::kColumns; ++column)
                cells << record.cell(column);
            rows << cells.join(u'|');
        }
        return rows;
    }

    testsupport::TempDir dir;
    core::TestProgramState state;
    core::FakeClock clock;
    core::ScriptedEventPump pump{&clock};
    core::RecordingEventLog eventLog{&state.shell, &pump};
    core::ScriptedMessagePrompt prompt;
    core::CountingBusyPointer busy;
    drives::Recorders recorders;
    QStringList windowLog;
    core::RecordingMainView view{windowLog, state.shell};
    // The discs the actions read.
    core::NoDiscAccess noDiscs;
    core::DiscAccess* discs;
    core::ActionGrids grids;
    core::VerifyReports verifyReports{state.context, state.gate, grids.verifyReport(),
                                      grids.output(core::ActionPage::Backup)};
    core::DiscRecords discRecords;
    core::CountingCompletionSound sound;
    HookedDeviceDialog deviceDialog;
    drives::DeviceServices drives;
    drives::ScriptedLoadDiscDialog dialog;
    drives::LoadDiscPrompt discPrompt;
    CountingSummaries actions;
    job::BackupJob job;
    int deviceDialogs = 0;
};

struct FakeEngineHolder {
    drives::FakeEngine engine;
};

class FakeDrivesRig : protected FakeEngineHolder, public DrivesRig {
public:
    explicit FakeDrivesRig(core::Program program = core::Program::Main)
        : DrivesRig(
              engine,
              [this] {
                  return [this](char letter) {
                      return engine.drives.count(letter)
                                 ? discfs::synthesizeMountId("VNDR", "Burner", "1", "0:0:0:0")
                                 : std::string();
                  };
              },
              program) {}

    using FakeEngineHolder::engine;

    // A recorder with a disc of that kind (none: MediaCode 0, not ready); a new one writes
    // CDs and every DVD kind but DVD+R DL.
    drives::FakeDrive& recorder(char letter, int media = 0) {
        const bool added = engine.drives.count(letter) == 0;
        drives::FakeDrive& drive = engine.drives[letter];
        if (added)
            drive.capabilities = {11, 12, 13, 14, 15, 16, 17};
        drive.media = media;
        return drive;
    }
};

} // namespace drivestest
