// The program's side of the engine's operations: the callbacks from engine threads, the
// erase start and the waits, the day's file-error log name, and the progress timer of a burn
// with its lines for a burn that succeeds, fails early or is stopped, on the fake engine and
// on the real one writing to a paced emulated recorder in real time.

#include "EmulatedEngine.h"
#include "FakeDrivesRig.h"
#include "core/testing/ContextPaths.h"

#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "drives/BurnProgress.h"
#include "drives/DriveErrorText.h"
#include "drives/EngineCallbacks.h"
#include "drives/EngineOperation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <thread>

namespace drivestest {
namespace {

using core::ActionPage;

TEST(EngineCallbacks, StoreTheResultFromAnotherThreadForTheWaiter) {
    core::RecordingEventLog log;
    core::ActionRun run(log);
    core::ScriptedEventPump pump;
    drives::onEngineDone(1, 0); // no action runs: nothing changes
    EXPECT_FALSE(run.step().done);
    {
        const core::RunningAction running(run);
        pump.onPass = [](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        std::thread engineThread([token = run.token()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            drives::onEngineFileError(2, token);
            drives::onEngineFileError(5, 0);
            drives::onEngineDone(0x10001, token); // only the low 16 bits count
        });
        EXPECT_EQ(drives::waitForOperationDone(run, pump), core::StepEnd::EngineFailed);
        engineThread.join();
        run.startStep();
        drives::onEngineDone(0x10000, run.token());
        EXPECT_EQ(run.stepResult(), core::StepEnd::Succeeded) << "the high bits are no failure";
        EXPECT_EQ(run.fileErrors(), 2);
        EXPECT_GT(pump.passes(), 0);
    }
    run.startStep();
    drives::onEngineDone(0, 0);
    EXPECT_FALSE(run.step().done) << "the run has ended";
}

TEST(EngineOperation, TheEraseStartPassesTheModeAndTheIdleWaitPolls) {
    drives::FakeEngine engine;
    core::RecordingEventLog log;
    core::ActionRun run(log);
    const core::RunningAction running(run);
    engine.completeAtOnce = false;
    EXPECT_TRUE(drives::startEraseDisc(engine, true));
    EXPECT_FALSE(drives::startEraseDisc(engine, false)) << "refused while one runs";
    engine.statePollsAfterErase = 3;
    engine.finishOperation();
    EXPECT_EQ(run.stepResult(), std::optional(core::StepEnd::EngineFailed)) << "no drive selected";
    engine.eraseStartResult = 0;
    EXPECT_FALSE(drives::startEraseDisc(engine, false));
    EXPECT_EQ(engine.callsOf("EraseDisc"),
              (std::vector<std::string>{"EraseDisc -1", "EraseDisc 0", "EraseDisc 0"}));

    // The erase still shows its state for three looks after its callback.
    core::ScriptedEventPump pump;
    engine.calls.clear();
    drives::waitForEngineIdle(engine, pump);
    EXPECT_EQ(engine.callsOf("GetState").size(), 4u);
    EXPECT_EQ(pump.passes(), 4); // once before the first look, then before each further one
    EXPECT_EQ(pump.waited(), 3 * drives::kEngineWaitSlice);
}

class ErrorLogName : public ::testing::Test {
protected:
    ErrorLogName() {
        core::setContextPath(context, &core::ProgramPaths::dataFolder, folder());
        context.setTempFolder(folder() + QStringLiteral("/temp/"));
        QDir().mkpath(context.tempFolder());
    }
    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString make() { return drives::makeErrorLogName(context, QStringLiteral("VORK_Error"), day); }
    void occupy(const QString& name) { QDir().mkpath(context.tempFolder() + name); }

    testsupport::TempDir dir;
    core::ProgramContext context;
    const QDate day{2024, 3, 5};
};

TEST_F(ErrorLogName, TheDaysLogIsEmptiedForEachBurn) {
    const QString log = context.tempFolder() + QStringLiteral("VORK_ErrorLog202435.txt");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\t/a/b\n");
    file.close();
    EXPECT_EQ(make(), log);
    EXPECT_FALSE(QFile::exists(log)) << "the earlier burn's lines are gone";
    EXPECT_EQ(drives::makeErrorLogName(context, QStringLiteral("VORK_Error"), QDate(2024, 12, 23)),
              context.tempFolder() + QStringLiteral("VORK_ErrorLog20241223.txt"));
}

TEST_F(ErrorLogName, ANameThatCannotBeFreedGivesTheNextCounter) {
    occupy(QStringLiteral("VORK_ErrorLog202435.txt"));
    for (int k = 1; k <= 6; ++k)
        occupy(QStringLiteral("VORK_ErrorLog202435%1.txt").arg(k));
    EXPECT_EQ(make(), context.tempFolder() + QStringLiteral("VORK_ErrorLog2024357.txt"));

    // A link of the day's name, even one that leads nowhere, is not taken over.
    QDir(context.tempFolder()).removeRecursively();
    QDir().mkpath(context.tempFolder());
    std::filesystem::create_symlink(
        "/nonexistent/log", (context.tempFolder() + "VORK_ErrorLog202435.txt").toStdString());
    EXPECT_EQ(make(), context.tempFolder() + QStringLiteral("VORK_ErrorLog2024351.txt"));
}

TEST_F(ErrorLogName, WithoutAFreeNameTheLogGoesToTheDataFolder) {
    occupy(QStringLiteral("VORK_ErrorLog202435.txt"));
    for (int k = 1; k <= 100; ++k)
        occupy(QStringLiteral("VORK_ErrorLog202435%1.txt").arg(k));
    EXPECT_EQ(make(), folder() + QStringLiteral("/ErrorLog.txt"));

    // The last counter is only looked at: free, it is the name.
    QDir(context.tempFolder() + QStringLiteral("VORK_ErrorLog202435100.txt")).removeRecursively();
    EXPECT_EQ(make(), context.tempFolder() + QStringLiteral("VORK_ErrorLog202435100.txt"));
}

// A burn on the fake engine whose blocks written the test gives per timer tick; the pump's
// hook stands for what happens meanwhile (a Stop click, the engine's callback).
class BurnTimer : public ::testing::Test, protected FakeDrivesRig {
protected:
    BurnTimer() {
        state.context.setTempFolder(QString::fromStdString(dir.path().string()) + u'/');
        state.shell.eventPage = ActionPage::Backup;
        engine.completeAtOnce = false;
    }

    // Burns with the timer; the callback comes at the burn's pass `donePass` (failed as
    // given), and the run's stop is requested at its pass `stopPass` (0: never).
    bool run(std::int32_t imageBlocks, int donePass, bool failed = false, int stopPass = 0) {
        const int before = pump.passes();
        pump.onPass = [=, this](int pass) {
            if (pass - before == stopPass)
                actionRun.requestStop();
            if (pass - before == donePass)
                engine.finishOperation(failed);
        };
        return progress.burnAndWait(imageBlocks);
    }

    // Passes per timer tick.
    static constexpr int kTick = 5;

    testsupport::TempDir dir;
    core::ActionRun actionRun{eventLog};
    core::RunningAction running{actionRun};
    QStringList windowLog;
    core::RecordingMainView view{windowLog, state.shell};
    drives::BurnProgress progress{{.context = state.context,
                                   .shell = state.shell,
                                   .run = actionRun,
                                   .engine = engine,
                                   .view = view,
                                   .eventLog = eventLog,
                                   .pump = pump,
                                   .clock = clock}};
};

TEST_F(BurnTimer, ASuccessfulBurnCountsUpAndClosesTheSessionOnce) {
    engine.blocksWritten = {0, 0, 300, 990, 1000, 1000};
    for (int error = 0; error < 4; ++error)
        actionRun.countFileError();
    ASSERT_TRUE(run(1000, 6 * kTick + 2));
    EXPECT_EQ(events(), (QStringList{"Setting up disc track...", "Start writing data to disc...",
                                     "Closing session..."}));
    EXPECT_EQ(view.captions[ActionPage::Backup],
              (QStringList{"Setting up disc track...", "30%", "99%", "Closing session..."}));
    EXPECT_EQ(view.bar[ActionPage::Backup], 100);
    EXPECT_EQ(engine.callsOf("GetBlocksWritten").size(), 5u) << "the timer stops at 100 %";
    EXPECT_EQ(engine.callsOf("Burn"),
              std::vector<std::string>{"Burn " + state.context.tempFolder().toStdString() +
                                       "VORK_ErrorLog20241223.txt"});
    EXPECT_EQ(progress.engineErrorLogPath,
              state.context.tempFolder() + "VORK_ErrorLog20241223.txt");
    EXPECT_EQ(actionRun.stepResult(), std::optional(core::StepEnd::Succeeded));
    EXPECT_EQ(actionRun.fileErrors(), 0) << "cleared before the burn";
    EXPECT_EQ(progress.burnPhase, 0);
    EXPECT_FALSE(progress.timerEnabled());
}

TEST_F(BurnTimer, AFinalizedDiscThatWritesAtOnceSkipsTheSetUpLine) {
    progress.finalizeThisDisc = true;
    engine.blocksWritten = {500, 1200}; // more than the image: taken as 100 %
    state.shell.eventPage = ActionPage::Erase;
    ASSERT_TRUE(run(1000, 3 * kTick));
    EXPECT_EQ(events(), (QStringList{"Start writing data to disc...", "Finalizing disc..."}));
    EXPECT_EQ(view.captions[ActionPage::Erase], (QStringList{"50%", "Finalizing disc..."}));
    EXPECT_TRUE(view.captions[ActionPage::Backup].isEmpty());
}

TEST_F(BurnTimer, ATickWithoutTheImageSizeReadsItAndShowsNothing) {
    engine.imageSize = 2000;
    engine.blocksWritten = {1000};
    ASSERT_TRUE(run(0, 2 * kTick + 1));
    EXPECT_EQ(engine.callsOf("GetImageSize").size(), 1u);
    EXPECT_EQ(progress.preparedImageBlocks, 2000);
    EXPECT_EQ(view.captions[ActionPage::Backup], QStringList{"50%"});
}

TEST_F(BurnTimer, AnEarlyFailureWritesAtMostTheSetUpLine) {
    engine.blocksWritten = {0};
    ASSERT_TRUE(run(1000, 2 * kTick + 1, true));
    EXPECT_EQ(events(), QStringList{"Setting up disc track..."});
    EXPECT_EQ(actionRun.stepResult(), std::optional(core::StepEnd::EngineFailed));

    eventLog = core::RecordingEventLog(&state.shell, &pump);
    ASSERT_TRUE(run(1000, 2, true)); // before the first tick
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(BurnTimer, AStopAbortsTheBurnOnceAndWaitsForItsCallback) {
    engine.blocksWritten = {0, 400};
    ASSERT_TRUE(run(1000, 5 * kTick + 1, false, 2 * kTick + 2));
    EXPECT_EQ(events(), (QStringList{"Setting up disc track...", "Start writing data to disc...",
                                     "Stop action..."}));
    EXPECT_EQ(view.progress[ActionPage::Backup], QStringLiteral("Stop action, please wait..."));
    EXPECT_EQ(engine.callsOf("AbortBurn").size(), 1u);
    EXPECT_EQ(actionRun.stepResult(), std::optional(core::StepEnd::EngineFailed))
        << "an aborted burn fails";
    EXPECT_EQ(engine.getErrorNumber(), 4);
    EXPECT_EQ(pump.passes(), 5 * kTick + 1);
}

TEST_F(BurnTimer, ABurnThatDoesNotStartIsAFailureAtOnce) {
    engine.burnStartResult = 0;
    EXPECT_FALSE(run(1000, 1));
    EXPECT_EQ(pump.passes(), 0);
    EXPECT_FALSE(actionRun.step().done);
    EXPECT_FALSE(progress.engineErrorLogPath.isEmpty()) << "the log was named beforehand";
    EXPECT_TRUE(events().isEmpty());
}

// The real engine burning to the CD recorder G, paced at 4x through its drive buffer, while
// the timer ticks in real time as the window's does.
class PacedBurn : public ::testing::Test, protected EmulatedEngine, protected DrivesRig {
protected:
    PacedBurn() : EmulatedEngine(false), DrivesRig(EmulatedEngine::engine) {
        pump.onPass = [](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // one wait slice
        };
    }

    // One file of `mebibytes` laid out and prepared for a blank CD-R in G; the image size.
    std::int32_t prepare(int mebibytes) {
        const auto source = dir / "data.bin";
        {
            std::ofstream out(source, std::ios::binary);
            const std::string block(1 << 20, 'x');
            for (int i = 0; i < mebibytes; ++i)
                out << block;
        }
        const auto g = drive('G');
        g->insert(emu::MediumSource::blank(emu::MediumKind::CdR));
        g->setPaced(true);
        EXPECT_EQ(binding.selectDeviceByLetter('G'), 1);
        binding.clearAll();
        EXPECT_NE(binding.insertFileWithName("\\", source.c_str(), "data.bin", "", 0, 0, 0, 0), 0);
        EXPECT_GT(binding.prepare(), 0);
        binding.setDeviceSpeed(0, 706);
        return binding.getImageSize();
    }

    // The captions that are percentages, as numbers.
    std::vector<int> percentages() const {
        std::vector<int> out;
        static const QRegularExpression percent(QStringLiteral("^(\\d+)%$"));
        for (const QString& caption : view.captions.at(ActionPage::Backup)) {
            const QRegularExpressionMatch match = percent.match(caption);
            if (match.hasMatch())
                out.push_back(match.captured(1).toInt());
        }
        return out;
    }

    core::ActionRun actionRun{eventLog};
    core::RunningAction running{actionRun};
    drives::BurnProgress progress{{.context = state.context,
                                   .shell = state.shell,
                                   .run = actionRun,
                                   .engine = EmulatedEngine::engine,
                                   .view = view,
                                   .eventLog = eventLog,
                                   .pump = pump,
                                   .clock = clock}};
};

// The session's close waits for the drive in steps of seconds on the real clock, so the
// burn is stopped before it: the fake engine's tests cover the close.
TEST_F(PacedBurn, TheCaptionCountsUpAsTheDriveWritesUntilAStopAbortsTheBurn) {
    const std::int32_t size = prepare(8);
    const int before = pump.passes();
    pump.onPass = [&](int pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (pass - before == 17)
            core::RunningAction::requestStop(); // the Stop button, after the third tick
    };
    ASSERT_TRUE(progress.burnAndWait(size));
    QStringList lines = events();
    lines.removeAll(QStringLiteral("Setting up disc track...")); // only when a tick came early
    EXPECT_EQ(lines, (QStringList{"Start writing data to disc...", "Stop action..."}));
    const std::vector<int> shown = percentages();
    EXPECT_GE(shown.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LT(shown.back(), 100);
    EXPECT_EQ(view.progress.at(ActionPage::Backup), QStringLiteral("Stop action, please wait..."));
    EXPECT_EQ(actionRun.stepResult(), std::optional(core::StepEnd::EngineFailed));
    EXPECT_EQ(drives::driveErrorText(EmulatedEngine::engine), QStringLiteral("Aborted by user."));
    drives::waitForEngineIdle(EmulatedEngine::engine, pump);
}

} // namespace
} // namespace drivestest
