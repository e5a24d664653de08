/*
 * Records how one burn ends, for the export caller, the reader thread and the writer thread, all
 * under one mutex so their calls never interleave. begin binds the burn's queue. abort,
 * sourceFailed, imageMismatch and targetFailed set the shared engine error where they have one and
 * go through stopLocked, which marks the burn failed and stops that queue. incomplete only marks
 * the failure. finish sets idle and answers the failure, after which an abort returns false and
 * changes nothing.
 */
#include "engine/burn/BurnControl.h"

#include "engine/burn/CacheQueue.h"

namespace dw {

void BurnControl::begin(CacheQueue& queue) {
    std::lock_guard lock(mutex_);
    // Until begin runs, queue_ is null, and a stop only marks the failure.
    queue_ = &queue;
    failed_ = false;
}

void BurnControl::startWriting() {
    std::lock_guard lock(mutex_);
    state_ = EngineState::Writing;
}

bool BurnControl::abort() {
    std::lock_guard lock(mutex_);
    // Idle means no burn runs or the writer has already called finish. The abort is then dropped
    // without setting an error.
    if (state_ == EngineState::Idle)
        return false;
    errors_.set(EngineError::Aborted);
    state_ = EngineState::Aborting;
    stopLocked();
    return true;
}

void BurnControl::sourceFailed(const std::string& path) {
    std::lock_guard lock(mutex_);
    errors_.set(EngineError::CannotOpenFile, path);
    stopLocked();
}

void BurnControl::imageMismatch() {
    std::lock_guard lock(mutex_);
    errors_.set(EngineError::NotPrepared);
    stopLocked();
}

void BurnControl::targetFailed(const PendingEngineError& error) {
    std::lock_guard lock(mutex_);
    // An empty error leaves the pending one in place, for example the Aborted set by abort.
    if (error.error != EngineError::None)
        errors_.set(error);
    // A write that an abort cut short did not fail of its own.
    if (state_ != EngineState::Aborting)
        state_ = EngineState::WriteFailed;
    stopLocked();
}

void BurnControl::incomplete() {
    std::lock_guard lock(mutex_);
    failed_ = true;
}

bool BurnControl::stopped() const {
    std::lock_guard lock(mutex_);
    return queue_ != nullptr && queue_->stopped();
}

void BurnControl::dataDone() {
    std::lock_guard lock(mutex_);
    // Only writing moves to closing: aborting or write-failed stays as it is.
    if (state_ == EngineState::Writing)
        state_ = EngineState::Closing;
}

bool BurnControl::finish() {
    std::lock_guard lock(mutex_);
    state_ = EngineState::Idle;
    // failed_ is reset only by begin, so this answer belongs to the burn that began last.
    return failed_;
}

void BurnControl::stop() {
    std::lock_guard lock(mutex_);
    stopLocked();
}

void BurnControl::stopLocked() {
    // Marked failed even when no queue is bound yet, so the coming finish reports the failure.
    failed_ = true;
    if (queue_ != nullptr)
        queue_->stop();
}

} // namespace dw
