#pragma once
// The recorder of the engine's completion callback, for tests that link the engine and for
// tests that load it as the programs do.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace testing_support {

// The completion callback's calls (the callback is a plain function: one recorder at a time).
struct CompletionRecord {
    std::mutex mutex;
    std::condition_variable arrived;
    int calls = 0;
    int failed = -1;
    int userValue = 0;
    std::thread::id thread;
    std::function<void()> during; // runs inside the callback

    // Waits for the first call and returns its failure flag.
    int waitFailed();
    // Whether a call arrives within `time` (real time: for a call that must not come).
    bool arrivesWithin(std::chrono::milliseconds time);
};
void useCompletion(CompletionRecord* record);
void onCompletion(std::int32_t failed, std::int32_t userValue);

} // namespace testing_support
