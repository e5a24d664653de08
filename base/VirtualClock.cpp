/*
 * Keeps time as an atomic count of ticks from a zero time point, so sleeps and timed waits just
 * add to that count instead of blocking.
 */
#include "VirtualClock.h"

#include <thread>

namespace base {

Clock::TimePoint VirtualClock::now() const {
    return TimePoint{} + elapsed();
}

void VirtualClock::sleepFor(Duration duration) {
    ++waits_;
    advance(duration);
    std::this_thread::yield();
}

bool VirtualClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable&,
                             TimePoint deadline, const std::function<bool()>& ready) {
    if (ready())
        return true;
    // Releasing the mutex and yielding gives another thread the chance to make `ready` true before
    // any virtual time is spent.
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
    if (ready())
        return true;
    ++waits_;
    const TimePoint current = now();
    // A deadline that has already passed adds no time.
    if (deadline > current)
        advance(deadline - current);
    return ready();
}

void VirtualClock::advance(Duration duration) {
    // Zero or negative durations are ignored, so the time never goes backwards.
    if (duration.count() > 0)
        elapsed_ += duration.count();
}

Clock::Duration VirtualClock::elapsed() const {
    return Duration{elapsed_.load()};
}

} // namespace base
