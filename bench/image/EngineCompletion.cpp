/*
 * Hands the engine's failure flag from onEngineDone to a caller blocked in waitForEngineDone
 * through one shared slot guarded by a mutex.
 */
#include "EngineCompletion.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace bench {

namespace {

struct Done {
    std::mutex mutex;
    std::condition_variable arrived;
    int failed = -1;
} done;

} // namespace

void onEngineDone(std::int32_t failed, std::int32_t) {
    std::lock_guard lock(done.mutex);
    done.failed = failed;
    done.arrived.notify_all();
}

int waitForEngineDone() {
    std::unique_lock lock(done.mutex);
    done.arrived.wait(lock, [] { return done.failed >= 0; });
    // The wait wakes only on a value of 0 or more, and -1 means none has arrived yet; resetting to
    // -1 makes the next wait need a fresh callback.
    return std::exchange(done.failed, -1);
}

} // namespace bench
