/*
 * A stop flag guarded by a mutex and a condition variable. Stop sets the flag and wakes every
 * sleeper, and begin clears it. Sleep waits on the clock until the duration passes or the flag is
 * set.
 */
#include "engine/device/DriveWaitStop.h"

namespace dw {

void DriveWaitStop::begin() {
    const std::lock_guard lock(mutex_);
    stopped_ = false;
}

void DriveWaitStop::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    condition_.notify_all();
}

bool DriveWaitStop::stopped() const {
    const std::lock_guard lock(mutex_);
    return stopped_;
}

bool DriveWaitStop::sleep(base::Clock& clock, base::Clock::Duration duration) {
    std::unique_lock lock(mutex_);
    if (stopped_)
        return false;
    // waitFor's result is true when woken by stop, so it is negated.
    return !clock.waitFor(lock, condition_, duration, [this] { return stopped_; });
}

} // namespace dw
