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

TEST(ActionRun, WaiterSeesTheResultOfTheStepItWaitedFor) {
    core::RecordingEventLog log;
    ActionRun run(log);
    for (int step = 1; step <= 300; ++step) {
        run.startStep();
        run.setAborted(-1); // the program's own verdict before the step must never leak through
        const auto failed = static_cast<std::int16_t>(step % 2);
        std::thread engine([&run, failed] { run.finishStep(failed); });
        std::optional<std::int16_t> result;
        while (!(result = run.stepResult()))
            std::this_thread::yield();
        engine.join();
        ASSERT_EQ(*result, failed) << "step " << step;
    }
}

TEST(ActionRun, DoneAndTheCodeAreReadTogether) {
    // A reader never sees "done" with a code other than the one stored with it.
    core::RecordingEventLog log;
    ActionRun run(log);
    constexpr int kSteps = 2000;
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        for (int look = 0; look < kSteps * 20; ++look) {
            const ActionRun::Step seen = run.step();
            // A finished step always carries 7; an unfinished one 0 or the program's -1.
            if (seen.done ? seen.aborted != 7 : (seen.aborted != 0 && seen.aborted != -1))
                ++mixed;
        }
    });
    for (int step = 0; step < kSteps; ++step) {
        run.startStep();
        run.setAborted(-1);
        run.setAborted(0);
        run.finishStep(7);
    }
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    const ActionRun::Step last = run.step();
    EXPECT_TRUE(last.done);
    EXPECT_EQ(last.aborted, 7);
    run.setAborted(-1);
    EXPECT_EQ(run.stepResult(), std::optional<std::int16_t>(-1)) << "done stays as it was";
}

TEST(ActionRun, FileErrorsCountedOnAnotherThreadAreAllSeen) {
    core::RecordingEventLog log;
    ActionRun run(log);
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
    EXPECT_EQ(run.aborted(), 0);
    EXPECT_FALSE(run.stepResult().has_value());
    EXPECT_EQ(run.fileErrors(), 0);
    EXPECT_EQ(run.failedDiscs(), 0);
    EXPECT_NE(run.token(), 0);
    EXPECT_NE(run.token(), ActionRun(log).token());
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
        EXPECT_THROW(RunningAction{second}, std::logic_error);
        EXPECT_THROW(RunningAction{first}, std::logic_error) << "not even the same run twice";
        EXPECT_EQ(RunningAction::current(), &first) << "the refused one changed nothing";
        RunningAction::requestStop();
    }
    EXPECT_TRUE(first.stopRequested());
    EXPECT_EQ(RunningAction::current(), nullptr);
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
        RunningAction::finishStep(lateToken, 0);
        EXPECT_EQ(finished.stepResult(), std::optional<std::int16_t>(0));
    }
    RunningAction::finishStep(lateToken, 1); // between actions: nowhere to go
    RunningAction::countFileError(lateToken);

    ActionRun next(log);
    const RunningAction running(next);
    next.startStep();
    std::thread engine([lateToken] {
        RunningAction::finishStep(lateToken, 1); // the ended run's late completion
        RunningAction::countFileError(lateToken);
    });
    engine.join();
    EXPECT_FALSE(next.step().done) << "a late callback completed another run's step";
    EXPECT_EQ(next.fileErrors(), 0);
    EXPECT_EQ(finished.stepResult(), std::optional<std::int16_t>(0))
        << "nor its own after it ended";

    RunningAction::countFileError(next.token());
    RunningAction::countFileError(0); // the erase's callbacks carry no user value
    RunningAction::finishStep(0, 3);
    EXPECT_EQ(next.fileErrors(), 2);
    EXPECT_EQ(next.stepResult(), std::optional<std::int16_t>(3));
}

} // namespace
