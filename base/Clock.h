#pragma once
// The clock that every wait of the engine goes through. Production code uses the steady clock;
// tests inject a VirtualClock, whose waits return at once and only advance its time, so long
// drive polls (seconds each) cost nothing in a test run.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace base {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;

    // Sleeps for `duration`.
    virtual void sleepFor(Duration duration) = 0;

    // Waits on `condition` (its mutex held through `lock`) until `ready()` is true or the
    // deadline passes; returns `ready()`. Use it for every timed wait that another thread
    // may end early (an abort, a filled queue).
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                           TimePoint deadline, const std::function<bool()>& ready) = 0;

    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                 Duration duration, const std::function<bool()>& ready) {
        return waitUntil(lock, condition, now() + duration, ready);
    }

    // The process-wide real clock (std::chrono::steady_clock).
    static Clock& steady();
};

} // namespace base
