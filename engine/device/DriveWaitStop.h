#pragma once
// Ends the waits of the running burn or erase for a drive that takes its time: do_AbortBurn
// stops them, the engine does when it goes away, and so does a wait that ran out of time (the
// operation has failed; its closing commands must not wait as long again). A wait in progress
// ends at once; a later wait of the same operation polls the drive once and does not sleep.
// The next operation starts with its waits allowed again.

#include "base/Clock.h"

#include <condition_variable>
#include <mutex>

namespace dw {

class DriveWaitStop {
public:
    // A new operation: its waits may wait.
    void begin();
    // Ends every wait of the running operation.
    void stop();
    bool stopped() const;

    // Sleeps `duration` on `clock` unless the waits are stopped first; false when stopped.
    bool sleep(base::Clock& clock, base::Clock::Duration duration);

private:
    mutable std::mutex mutex_;
    std::condition_variable condition_;
    bool stopped_ = false;
};

} // namespace dw
