// The per-disc burn over the fake engine, for what the emulated recorder cannot show: engine
// starts it refuses at once (no callback follows, so nothing may wait for one) and the engine
// still busy after an erase's callback.

#include "BackupRig.h"

#include "core/program/ActionRun.h"
#include "drives/BackupDiscWriter.h"

#include <algorithm>

namespace drivestest {
namespace {

// The fixture has device mode 0 with drive E, and a plan of one 5-byte file on disc 1. The engine
// leaves operations running until they are finished explicitly, so each test controls when a
// callback would come.
class BackupDiscWriterTest : public ::testing::Test, protected FakeDrivesRig {
protected:
    BackupDiscWriterTest() {
        configure(0, {u'E'});
        run.nextDisc = 1;
        job::PlanRow row;
        row.name = "a.txt";
        row.sourcePath = (dir / "a.txt").string();
        row.size = 5;
        row.disc = 1;
        row.flag = job::RowFlag::TopLevel;
        module.plan.rows = {row};
        module.plan.discCount = 1;
        module.plan.totalFileCount = 1;
        module.plan.totalBytes = 5;
        module.plan.discSizes[0] = 16'781'312;
        engine.completeAtOnce = false;
    }

    // A CD-RW that holds a session, in drive E.
    void usedCdRw() {
        // Writable and erasable, with one session and only 1000 of its blocks free, so a backup
        // with auto-erase must erase it first.
        drives::FakeDrive& e = recorder('E', 3);
        e.writable = 1;
        e.erasable = 1;
        e.sessions = 1;
        e.totalBlocks = 359'847;
        e.freeBlocks = 1000;
    }

    void setOptions(const std::function<void(job::JobOptions&)>& change) {
        job::JobOptions options = module.job.options();
        change(options);
        module.job.setOptions(options);
    }

    QString note() const {
        const QStringList rows = outputRows(core::ActionPage::Backup);
        // The note is everything from the eighth "|"-separated field of the last output row; with
        // no rows it is empty.
        return rows.isEmpty() ? QString() : rows.last().section(u'|', 7);
    }

    core::RecentBackups recentBackups{QString::fromStdString((dir / "Recent.dat").string())};
    core::RecordingLauncher launcher;
    CountingNotice notice;
    job::RecordingBackupPageHost pageHost;
    job::FakeDriveCheck driveCheck{state.gate};
    job::ScriptedFileDialogs fileDialogs;
    job::RecordingItemAdding adding{state.gate};
    job::JobModule module{{.context = state.context,
                           .gate = state.gate,
                           .prompt = prompt,
                           .pump = pump,
                           .host = pageHost,
                           .drives = driveCheck,
                           .dialogs = fileDialogs,
                           .adding = adding,
                           .discs = *discs}};
    drives::BackupRun run;
    core::ActionRun actionRun{eventLog};
    core::RunningAction running{actionRun};
    drives::BackupDiscWriter writer{actionServices(&module.job),
                                    {.job = module,
                                     .dialogs = notice,
                                     .launcher = launcher,
                                     .recentBackups = recentBackups,
                                     .archive = {},
                                     .showFirstWizardStep = {}},
                                    run,
                                    actionRun};
};

TEST_F(BackupDiscWriterTest, AnEraseTheEngineRefusesFailsTheDiscAtOnce) {
    usedCdRw();
    setOptions([](job::JobOptions& o) { o.autoErase = true; });
    // A start result of 0 is a refusal. The disc fails without any burn, and the step still ends
    // as succeeded with the erase flag cleared, so nothing waits for a callback that never comes.
    engine.eraseStartResult = 0;
    writer.burnLoadedDiscs();
    EXPECT_EQ(note(), QStringLiteral("Error: Disc erasing failed."));
    EXPECT_TRUE(engine.callsOf("Burn").empty());
    EXPECT_EQ(actionRun.failedDiscs(), 1);
    EXPECT_EQ(actionRun.stepEnd(), core::StepEnd::Succeeded);
    EXPECT_FALSE(state.shell.eraseInProgress);
}

TEST_F(BackupDiscWriterTest, ABurnTheEngineRefusesFailsTheDiscAtOnce) {
    drives::FakeDrive& e = recorder('E', 2);
    e.writable = 1;
    e.totalBlocks = e.freeBlocks = 359'847;
    engine.imageSize = 100;
    // The refused burn writes no disc, so the next drive starts again at disc 1, and E's tray is
    // opened.
    engine.burnStartResult = 0;
    writer.burnLoadedDiscs();
    EXPECT_EQ(note(), QStringLiteral("Error: Data buffer allocated failed."));
    EXPECT_EQ(run.lastDiscWritten, 0);
    EXPECT_EQ(run.nextDisc, 1); // the next drive writes disc 1 again
    EXPECT_TRUE(engine.drives['E'].trayOpen);
}

TEST_F(BackupDiscWriterTest, AfterAnEraseTheDriveWaitsUntilTheEngineIsIdle) {
    usedCdRw();
    setOptions([](job::JobOptions& o) { o.autoErase = true; });
    // The engine reports the erase as still running for three state polls after its callback.
    engine.statePollsAfterErase = 3;
    engine.imageSize = 100;
    // Every pump pass finishes whatever operation is running, standing in for the engine's
    // callbacks.
    pump.onPass = [this](int) {
        if (engine.operationRunning())
            engine.finishOperation();
    };
    writer.burnLoadedDiscs();
    const auto& calls = engine.calls;
    const auto erase = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        // rfind(prefix, 0) == 0 tests whether the call starts with the prefix.
        return call.rfind("EraseDisc", 0) == 0;
    });
    ASSERT_NE(erase, calls.end());
    const auto next = std::find_if(erase + 1, calls.end(), [](const std::string& call) {
        return call.rfind("GetState", 0) != 0;
    });
    // Three polls answer the erase state, the fourth idle.
    EXPECT_EQ(next - erase - 1, 4);
    EXPECT_EQ(engine.callsOf("Burn").size(), 1u);
}

} // namespace
} // namespace drivestest
