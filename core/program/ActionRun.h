#pragma once
// One user action from its driver's start to its end (a backup, an erase, a restore, the
// reading of a backup index, a planner run): made by the action's driver and passed down to
// what the action calls, so that what one action learns never reaches another.
//
// The stop request and the failed-disc count belong to the user-interface thread. The engine's
// callbacks write the step result and the file-error count on engine threads, so those are
// atomic; the step result keeps "done" and how the step ended in one word, so a waiter that
// sees a step done reads that step's end and never a mix of two steps.

#include <atomic>
#include <cstdint>
#include <optional>

namespace core {

class EventLog;

// How an engine step of an action ended; while it runs, what the program has decided of it.
enum class StepEnd : std::uint8_t {
    Succeeded,     // nothing failed
    EngineFailed,  // the engine's completion reported a failure
    ProgramFailed, // the program failed the step itself (its own checks, the failed-disc
                   // maximum, a restore that cannot go on): the action ends
};

class ActionRun {
public:
    // What a look at the engine step gives: whether it has ended, and how.
    struct Step {
        bool done = false;
        StepEnd end = StepEnd::Succeeded;
    };

    explicit ActionRun(EventLog& report);
    ActionRun(const ActionRun&) = delete;
    ActionRun& operator=(const ActionRun&) = delete;

    // Where the action writes its event lines.
    EventLog& report;

    // This run among all of the process, never 0: the user value an engine call that takes
    // one carries back to its callbacks.
    std::int32_t token() const { return token_; }

    bool stopRequested() const { return stopRequested_; }
    void requestStop() { stopRequested_ = true; }
    void clearStop() { stopRequested_ = false; }

    // A new engine step: not done, succeeded so far.
    void startStep();
    // The engine's completion (any thread): how it ended and "done" in one store.
    void finishStep(StepEnd end);
    // Done as it stands, with the end changed: the program's own verdict on the step
    // (ProgramFailed), or the verdict cleared (Succeeded).
    void setStepEnd(StepEnd end);
    Step step() const;
    // For a waiting loop: how the step ended once it is done, else nothing.
    std::optional<StepEnd> stepResult() const;
    StepEnd stepEnd() const { return step().end; }
    bool stepFailed() const { return stepEnd() != StepEnd::Succeeded; }

    // One more unreadable source file (any thread).
    void countFileError() { fileErrors_.fetch_add(1, std::memory_order_relaxed); }
    int fileErrors() const { return fileErrors_.load(std::memory_order_acquire); }
    void clearFileErrors() { fileErrors_.store(0, std::memory_order_release); }

    // Discs of this run that failed; the action compares it with its maximum.
    int failedDiscs() const { return failedDiscs_; }
    int countFailedDisc() { return ++failedDiscs_; }
    void clearFailedDiscs() { failedDiscs_ = 0; }

private:
    const std::int32_t token_;
    std::atomic<std::uint32_t> step_{0}; // bit 16: done; bits 0-15: the StepEnd
    std::atomic<std::int32_t> fileErrors_{0};
    bool stopRequested_ = false;
    int failedDiscs_ = 0;
};

// The run of the action in progress: the one pointer through which the engine's callbacks,
// which carry no more than an int, and the user's stop (the Stop buttons, closing the window,
// the tray, signals) reach it. It is set for the lifetime of a RunningAction, which the run
// must outlive; only one run is current at a time, and making a second one current while
// another is throws std::logic_error, so two actions can never share a run.
//
// A callback's userData names the run it belongs to: a burn passes its run's token, so a late
// callback of an action that has ended changes nothing in the next one. The erase's
// completion always carries 0, which stands for the current run.
class RunningAction {
public:
    explicit RunningAction(ActionRun& run);
    ~RunningAction();
    RunningAction(const RunningAction&) = delete;
    RunningAction& operator=(const RunningAction&) = delete;

    // The current run, or null between actions.
    static ActionRun* current();
    // The user's stop (user-interface thread): reaches the current run; between actions it
    // changes nothing.
    static void requestStop();

    // The engine's callbacks (any thread): into the run userData names while it is current.
    static void finishStep(std::int32_t userData, StepEnd end);
    static void countFileError(std::int32_t userData);

private:
    ActionRun& run_;
};

} // namespace core
