/*
 * Checks that the virtual clock's sleeps and timed-out waits pass at once, add to its virtual time
 * and count as waits, while the steady clock really waits for its timeout.
 */
#include "base/Clock.h"
#include "base/VirtualClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(VirtualClock, SleepsAndTimeoutsPassAtOnce) {
    base::VirtualClock clock;
    const auto start = clock.now();
    clock.sleepFor(5s);
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    // A predicate that stays false lets the whole two minutes pass on the virtual clock.
    EXPECT_FALSE(clock.waitFor(lock, cv, 2min, [] { return false; }));
    EXPECT_EQ(clock.now() - start, 5s + 2min);
    EXPECT_EQ(clock.waits(), 2u);
    EXPECT_TRUE(clock.waitFor(lock, cv, 1h, [] { return true; })); // ready: no time passes
    // The satisfied wait added nothing, so elapsed still sums the sleep and the first timeout.
    EXPECT_EQ(clock.elapsed(), 5s + 2min);
}

TEST(VirtualClock, AWaitSeesWhatAnotherThreadIsAboutToDo) {
    base::VirtualClock clock;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread worker([&] {
        std::lock_guard guard(m);
        done = true;
        cv.notify_all();
    });
    std::unique_lock lock(m);
    // Poll as the engine does; every failed round lets virtual time pass, never real time.
    while (!clock.waitFor(lock, cv, 100ms, [&] { return done; })) {
    }
    // The lock is let go before join, so the worker never has to wait on m while this thread waits
    // for it.
    lock.unlock();
    worker.join();
    EXPECT_TRUE(done);
}

TEST(SteadyClock, WaitsForTheCondition) {
    base::Clock& clock = base::Clock::steady();
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    const auto before = clock.now();
    EXPECT_FALSE(clock.waitFor(lock, cv, 1ms, [] { return false; }));
    // Real time must pass at least the timeout.
    EXPECT_GE(clock.now() - before, 1ms);
    EXPECT_TRUE(clock.waitFor(lock, cv, 1h, [] { return true; }));
}

} // namespace
