/*
 * Records the engine's completion callback for the tests. Because onCompletion is a plain
 * function, it writes into the one record chosen by useCompletion, and useCompletion must be
 * called before any operation completes. Waiters block on `arrived` until `calls` turns positive.
 */
#include "CompletionRecord.h"

namespace testing_support {

namespace {

CompletionRecord* completion = nullptr;

} // namespace

int CompletionRecord::waitFailed() {
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return calls > 0; });
    return failed;
}

bool CompletionRecord::arrivesWithin(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, time, [&] { return calls > 0; });
}

void useCompletion(CompletionRecord* record) {
    completion = record;
}

void onCompletion(std::int32_t failed, std::int32_t userValue) {
    // The `during` hook runs before the mutex is taken, so the hook does not hold the record's
    // lock.
    if (completion->during)
        completion->during();
    std::lock_guard lock(completion->mutex);
    ++completion->calls;
    completion->failed = failed;
    completion->userValue = userValue;
    completion->thread = std::this_thread::get_id();
    completion->arrived.notify_all();
}

} // namespace testing_support
