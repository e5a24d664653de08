#pragma once
// The outcome of one burn as the caller, the reader and the writer change it: the engine state,
// the stop, the failure and the engine error that explains it. One lock orders an abort against
// the writer's last steps, so that a burn that reports success was not aborted, and an abort
// after the end changes nothing.

#include "engine/burn/EngineErrors.h"
#include "engine/burn/EngineState.h"

#include <atomic>
#include <mutex>
#include <string>

namespace dw {

class CacheQueue;

class BurnControl {
public:
    BurnControl(std::atomic<EngineState>& state, EngineErrors& errors)
        : state_(state), errors_(errors) {}

    // A new burn on `queue`: not stopped, not failed.
    void begin(CacheQueue& queue);

    // The writer starts: the state becomes writing.
    void startWriting();

    // do_AbortBurn: unless the engine is idle, engine error 4, state aborting, stop; returns
    // whether it stopped a burn.
    bool abort();

    // The reader could not read `path` and did not skip it: engine error 2, stop.
    void sourceFailed(const std::string& path);
    // The reader produced something other than the plan: the layout changed under the plan.
    void imageMismatch();
    // The target failed for good: state write-failed (aborting stays), stop.
    void targetFailed(const PendingEngineError& error);

    // The stream ended before the writer had written the whole image: the burn failed, even
    // when nothing reported an error of its own.
    void incomplete();

    // Whether the burn was stopped (an abort, a failure, the engine going away).
    bool stopped() const;

    // The writer has written every chunk it got: closing, unless aborting or failed.
    void dataDone();
    // The writer's end: the state becomes idle; returns whether the burn failed.
    bool finish();

    // Stops the burn without an error of its own (the engine is going away).
    void stop();

private:
    void stopLocked();

    std::atomic<EngineState>& state_;
    EngineErrors& errors_;
    mutable std::mutex mutex_;
    CacheQueue* queue_ = nullptr;
    bool failed_ = false;
};

} // namespace dw
