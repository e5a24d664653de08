#pragma once
// A clock for tests: sleeps and timed waits return at once and advance the clock's own time.
// A timed wait first lets other threads run once, so a condition another thread is about to
// make true is still seen; otherwise the whole timeout passes in one step.

#include "base/Clock.h"

#include <atomic>
#include <cstdint>

namespace base {

class VirtualClock final : public Clock {
public:
    TimePoint now() const override;
    void sleepFor(Duration duration) override;
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                   TimePoint deadline, const std::function<bool()>& ready) override;

    // Moves the time forward as if `duration` had passed.
    void advance(Duration duration);

    // Time passed since the clock was made.
    Duration elapsed() const;

    // Number of sleeps and timed waits that let time pass.
    std::uint64_t waits() const { return waits_.load(); }

private:
    std::atomic<Duration::rep> elapsed_{0};
    std::atomic<std::uint64_t> waits_{0};
};

} // namespace base
