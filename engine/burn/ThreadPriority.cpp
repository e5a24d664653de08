#include "engine/burn/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dw {

namespace {

// Nice values weigh a thread against every process of the machine, not only against the
// program's own threads as the priorities they stand for do: steps of one, and idle one step
// below lowest, so that a busy machine slows a burn or build no more than its other work.
constexpr int kNiceStep = 1;

int currentNice(pid_t thread) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 ? nice : 0;
}

bool setNice(pid_t thread, int nice) {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) == 0;
}

} // namespace

ThreadPriority::ThreadPriority(bool mustRiseAgain)
    : thread_(gettid()), base_(currentNice(thread_)), mayLower_(!mustRiseAgain) {
    if (mustRiseAgain) {
        // Rising above the start is the test: whoever may do that may also come back up.
        const int highest = niceFor(Priority::Highest);
        mayLower_ = highest < base_ && setNice(thread_, highest) && setNice(thread_, base_);
    }
}

void ThreadPriority::set(Priority priority) {
    if (priority == current_)
        return;
    const int wanted = niceFor(priority);
    const int now = niceFor(current_);
    if (wanted > now && !mayLower_)
        return;
    if (setNice(thread_, wanted))
        current_ = priority;
}

int ThreadPriority::niceFor(Priority priority) const {
    switch (priority) {
    case Priority::Idle:
        return std::min(19, base_ + 3 * kNiceStep);
    case Priority::Lowest:
        return std::min(19, base_ + 2 * kNiceStep);
    case Priority::BelowNormal:
        return std::min(19, base_ + kNiceStep);
    case Priority::Highest:
        return std::max(-20, base_ - 2 * kNiceStep);
    case Priority::Normal:
        break;
    }
    return base_;
}

} // namespace dw
