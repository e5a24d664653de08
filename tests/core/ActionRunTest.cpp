// The action run: its step result read whole across threads, its counts, and the one current
// run through which engine callbacks and stop clicks reach it.

#include "core/program/ActionRun.h"
#include "core/testing/RecordingEventLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using core::ActionRun;
using core::RunningAction;
using core::StepEnd;

TEST(ActionRun, WaiterSeesTheResultOfTheStepItWaitedFor) {
    core::RecordingEventLog log;
    ActionRun run(log);
    // Odd steps finish with EngineFailed and even ones with Succeeded, so each round must report
    // the end it was given, over 300 rounds.
    for (int step = 1; step <= 300; ++step) {
        run.startStep();
        // the program's own verdict before the step must never leak through
        run.setStepEnd(StepEnd::ProgramFailed);
        const StepEnd failed = step % 2 != 0 ? StepEnd::EngineFailed : StepEnd::Succeeded;
        std::thread engine([&run, failed] { run.finishStep(failed); });
        std::optional<StepEnd> result;
        // stepResult stays empty until finishStep has run on the other thread.
        while (!(result = run.stepResult()))
            std::this_thread::yield();
        engine.join();
        ASSERT_EQ(*result, failed) << "step " << step;
    }
}

TEST(ActionRun, DoneAndTheCodeAreReadTogether) {
    // A reader never sees "done" with an end other than the one stored with it.
    core::RecordingEventLog log;
    ActionRun run(log);
    constexpr int kSteps = 2000;
    std::atomic<int> mixed{0};
    // The reader looks twenty times per step while the writer keeps changing the end, so a torn
    // read of done and end would show up as a mixed pair.
    std::thread reader([&] {
        for (int look = 0; look < kSteps * 20; ++look) {
            const ActionRun::Step seen = run.step();
            // A finished step always carries the engine's failure; an unfinished one success or
            // the program's verdict.
            if (seen.done ? seen.end != StepEnd::EngineFailed : seen.end == StepEnd::EngineFailed)
                ++mixed;
        }
    });
    for (int step = 0; step < kSteps; ++step) {
        run.startStep();
        // Each step passes through the program's verdict and success before the engine finishes it
        // with a failure.
        run.setStepEnd(StepEnd::ProgramFailed);
        run.setStepEnd(StepEnd::Succeeded);
        run.finishStep(StepEnd::EngineFailed);
    }
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    const ActionRun::Step last = run.step();
    EXPECT_TRUE(last.done);
    EXPECT_EQ(last.end, StepEnd::EngineFailed);
    // After a step is done setStepEnd still replaces the end; only done stays set, so stepResult
    // now gives the new end.
    run.setStepEnd(StepEnd::ProgramFailed);
    EXPECT_EQ(run.stepResult(), std::optional(StepEnd::ProgramFailed)) << "done stays as it was";
}

TEST(ActionRun, FileErrorsCountedOnAnotherThreadAreAllSeen) {
    core::RecordingEventLog log;
    ActionRun run(log);
    // Both threads count at once; a total of 20000 shows that no increment was lost.
    std::thread engine([&run] {
        for (int i = 0; i < 10000; ++i)
            run.countFileError();
    });
    for (int i = 0; i < 10000; ++i)
        run.countFileError();
    engine.join();
    EXPECT_EQ(run.fileErrors(), 20000);
    run.clearFileErrors();
    EXPECT_EQ(run.fileErrors(), 0);
}

TEST(ActionRun, StartsWithTheValuesOfAFreshRun) {
    core::RecordingEventLog log;
    const ActionRun run(log);
    EXPECT_FALSE(run.stopRequested());
    EXPECT_FALSE(run.step().done);
    EXPECT_EQ(run.stepEnd(), StepEnd::Succeeded);
    EXPECT_FALSE(run.stepFailed());
    EXPECT_FALSE(run.stepResult().has_value());
    EXPECT_EQ(run.fileErrors(), 0);
    EXPECT_EQ(run.failedDiscs(), 0);
    // Each run gets a non-zero token of its own, so callbacks can tell runs apart.
    EXPECT_NE(run.token(), 0);
    EXPECT_NE(run.token(), ActionRun(log).token());
    // report is the event log the run was made with, not a copy.
    EXPECT_EQ(&run.report, &log);
}

TEST(RunningAction, OnlyOneRunIsCurrentAtATime) {
    core::RecordingEventLog log;
    ActionRun first(log);
    ActionRun second(log);
    EXPECT_EQ(RunningAction::current(), nullptr);
    {
        const RunningAction running(first);
        EXPECT_EQ(RunningAction::current(), &first);
        // While one run is current, making another RunningAction throws and leaves the current one
        // as it was.
        EXPECT_THROW(RunningAction{second}, std::logic_error);
        EXPECT_THROW(RunningAction{first}, std::logic_error) << "not even the same run twice";
        EXPECT_EQ(RunningAction::current(), &first) << "the refused one changed nothing";
        // requestStop reaches whichever run is current at the time of the call.
        RunningAction::requestStop();
    }
    EXPECT_TRUE(first.stopRequested());
    EXPECT_EQ(RunningAction::current(), nullptr);
    // With no current run the request is dropped, so the next run starts without a stop asked.
    RunningAction::requestStop(); // between actions: reaches nothing
    const RunningAction running(second);
    EXPECT_FALSE(second.stopRequested());
}

TEST(RunningAction, ACallbackLandsOnlyInTheRunItBelongsTo) {
    core::RecordingEventLog log;
    ActionRun finished(log);
    const std::int32_t lateToken = finished.token();
    {
        const RunningAction running(finished);
        // A callback carrying the current run's token completes its step.
        RunningAction::finishStep(lateToken, StepEnd::Succeeded);
        EXPECT_EQ(finished.stepResult(), std::optional(StepEnd::Succeeded));
    }
    // With no run current, callbacks carrying any token are dropped.
    RunningAction::finishStep(lateToken, StepEnd::EngineFailed); // between actions: nowhere to go
    RunningAction::countFileError(lateToken);

    ActionRun next(log);
    const RunningAction running(next);
    next.startStep();
    std::thread engine([lateToken] {
        // From another thread, a callback with the ended run's token touches neither the new run
        // nor the ended one.
        RunningAction::finishStep(lateToken, StepEnd::EngineFailed); // the ended run's late one
        RunningAction::countFileError(lateToken);
    });
    engine.join();
    EXPECT_FALSE(next.step().done) << "a late callback completed another run's step";
    EXPECT_EQ(next.fileErrors(), 0);
    EXPECT_EQ(finished.stepResult(), std::optional(StepEnd::Succeeded))
        << "nor its own after it ended";

    // Token 0 reaches the current run as well as its own token does, so both errors count and the
    // step ends as the callback said.
    RunningAction::countFileError(next.token());
    RunningAction::countFileError(0); // the erase's callbacks carry no user value
    RunningAction::finishStep(0, StepEnd::EngineFailed);
    EXPECT_EQ(next.fileErrors(), 2);
    EXPECT_EQ(next.stepResult(), std::optional(StepEnd::EngineFailed));
}

} // namespace
