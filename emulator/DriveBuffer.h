#pragma once
// The drive buffer of a paced emulated recorder: WRITE puts data in, and it drains to the disc
// at the write speed in force, on the clock the engine waits with (so a test on virtual time
// burns at full speed in no wall time). A write that finds no room waits for it; a buffer that
// ran empty between two writes of one run is an underrun. A run of writes ends when the drive
// writes its buffer out (SYNCHRONIZE CACHE, CLOSE TRACK/SESSION) or the disc changes.
//
// The buffer lives in the process that drives the recorder, like the buffer of a real drive:
// it is not part of the drive's files.

#include "base/Clock.h"

#include <cstdint>

namespace emu {

class DriveBuffer {
public:
    using Duration = base::Clock::Duration;

    DriveBuffer(base::Clock& clock, std::uint32_t capacity) : clock_(clock), capacity_(capacity) {}

    std::uint32_t capacity() const { return capacity_; }
    // Bytes not yet written to the disc.
    std::uint32_t fill() const;
    // Whether a run of writes is under way.
    bool running() const { return running_; }

    // How long a write of `bytes` must wait before it fits (zero: it fits now).
    Duration roomWait(std::uint32_t bytes) const;
    // How long until everything is on the disc.
    Duration drainWait() const;
    // Whether the buffer ran empty before now, since the last write of the run.
    bool ranEmpty() const;

    // Takes `bytes`, which drain at `bytesPerSecond` from now on; the first write of a run
    // starts it.
    void add(std::uint32_t bytes, std::uint64_t bytesPerSecond);
    // The run ends: the data is on the disc (or lost), the buffer empty.
    void endRun();

private:
    // Bytes drained since the last write (may exceed what it held).
    double drainedSinceStamp() const;

    base::Clock& clock_;
    std::uint32_t capacity_;
    double held_ = 0; // bytes in the buffer at stamp_
    base::Clock::TimePoint stamp_{};
    std::uint64_t rate_ = 0; // bytes per second
    bool running_ = false;
};

} // namespace emu
