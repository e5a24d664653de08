#pragma once
// Best-effort priority of the calling engine thread. Linux keeps a per-thread nice value, and an
// unprivileged thread cannot lower it again once raised: a thread whose priority must be able to
// rise later is only lowered when the system lets it rise back.

#include <sys/types.h>

namespace dw {

enum class Priority { Idle, Lowest, BelowNormal, Normal, Highest };

class ThreadPriority {
public:
    // Takes the calling thread's priority as Normal. `mustRiseAgain`: the thread will ask for a
    // higher priority after a lower one (the reader does; the writer only goes down once).
    explicit ThreadPriority(bool mustRiseAgain);

    // Sets the calling thread's priority where the rules above allow it.
    void set(Priority priority);

private:
    int niceFor(Priority priority) const;

    pid_t thread_;
    int base_;
    bool mayLower_;
    Priority current_ = Priority::Normal;
};

} // namespace dw
