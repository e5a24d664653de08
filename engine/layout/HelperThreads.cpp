/*
 * Counts the processors this process may run on, and from that the number of helper threads.
 */
#include "engine/layout/HelperThreads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace dw {

namespace {

constexpr int kMostThreads = 4;

} // namespace

int helperThreadCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        processors = CPU_COUNT(&set);
    // If affinity is unavailable, the hardware count is used; if that is zero too, the clamp still
    // gives one.
    if (processors <= 0)
        processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - 1, 1, kMostThreads);
}

} // namespace dw
