/*
 * Provides the real clock as one shared object whose waits go straight to
 * std::chrono::steady_clock and std::condition_variable.
 */
#include "Clock.h"

#include <thread>

namespace base {

namespace {

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void sleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                   TimePoint deadline, const std::function<bool()>& ready) override {
        // The predicate form checks `ready` under the lock after every wakeup and returns its
        // value when the deadline passes.
        return condition.wait_until(lock, deadline, ready);
    }
};

} // namespace

Clock& Clock::steady() {
    // A function-local static is built once, on the first call, even if several threads call at
    // the same time.
    static SteadyClock clock;
    return clock;
}

} // namespace base
