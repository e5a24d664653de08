/*
 * Models the buffer as a snapshot, the bytes held at the stamp plus a drain rate, and works out
 * each later level from the clock: held minus elapsed seconds times rate, floored at zero. add
 * folds what has drained into a fresh snapshot, and endRun empties it. Each wait is a byte count
 * divided by the rate.
 */
#include "DriveBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace emu {

namespace {

// Rounds up to whole nanoseconds so that a wait never ends before the drain it stands for.
DriveBuffer::Duration secondsOf(double seconds) {
    return std::chrono::duration_cast<DriveBuffer::Duration>(
        std::chrono::duration<double>(std::ceil(seconds * 1e9) / 1e9));
}

} // namespace

double DriveBuffer::drainedSinceStamp() const {
    const double seconds = std::chrono::duration<double>(clock_.now() - stamp_).count();
    return std::max(0.0, seconds) * static_cast<double>(rate_);
}

std::uint32_t DriveBuffer::fill() const {
    if (!running_)
        return 0;
    return static_cast<std::uint32_t>(std::max(0.0, held_ - drainedSinceStamp()));
}

// With capacity 100 and 80 held, a 50-byte write waits for min(80, 30) = 30 bytes to drain, and a
// 150-byte write waits for all 80.
DriveBuffer::Duration DriveBuffer::roomWait(std::uint32_t bytes) const {
    const double held = std::max(0.0, held_ - drainedSinceStamp());
    if (!running_ || rate_ == 0 || held + bytes <= capacity_)
        return Duration::zero();
    // A write larger than the whole buffer waits until the buffer is empty.
    const double excess = std::min(held, held + bytes - capacity_);
    return secondsOf(excess / static_cast<double>(rate_));
}

DriveBuffer::Duration DriveBuffer::drainWait() const {
    const double held = std::max(0.0, held_ - drainedSinceStamp());
    if (!running_ || rate_ == 0 || held <= 0)
        return Duration::zero();
    return secondsOf(held / static_cast<double>(rate_));
}

bool DriveBuffer::ranEmpty() const {
    return running_ && drainedSinceStamp() > held_;
}

void DriveBuffer::add(std::uint32_t bytes, std::uint64_t bytesPerSecond) {
    held_ = (running_ ? std::max(0.0, held_ - drainedSinceStamp()) : 0.0) + bytes;
    stamp_ = clock_.now();
    rate_ = bytesPerSecond;
    running_ = true;
}

void DriveBuffer::endRun() {
    held_ = 0;
    running_ = false;
}

} // namespace emu
