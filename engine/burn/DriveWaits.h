#pragma once
// The waits of the burn, the erase and the closing while a drive reports NOT READY (additional
// sense code 04h: formatting, blanking, closing or writing from its cache), and the pauses of
// their retries. Every wait goes through the device's clock, so tests on the emulated recorder
// pass them on virtual time, and through the device's wait stop, so an abort ends them at once.
//
// A drive may stay busy for a long time, but not for ever: a poll gives up after 30 minutes on
// the engine's clock. The operation then fails with the drive's NOT READY answer as its frozen
// error, and its later waits (the closing) poll once without waiting again.

#include <chrono>
#include <functional>

namespace dw {

class DriveDevice;

class DriveWaits {
public:
    static constexpr std::chrono::seconds kPoll{5};
    static constexpr std::chrono::minutes kLimit{30};

    explicit DriveWaits(DriveDevice& device) : device_(device) {}

    // Each answers true when the drive became ready, false when the wait gave up (after the
    // limit, or stopped).

    // Waits 5 seconds and sends `command`, again and again while the drive answers NOT READY.
    bool waitThenPoll(const std::function<int()>& command);
    // Sends `command`, and while the drive answers NOT READY waits 5 seconds and sends it again.
    bool pollThenWait(const std::function<int()>& command);

    // The two shapes with READ DISC INFORMATION of 42 bytes, the poll of every long operation.
    bool waitThenPollDiscInformation();
    bool pollDiscInformationThenWait();

    // The pause between two attempts of a retried command; false when the waits are stopped.
    bool pause(std::chrono::milliseconds duration);

    // Whether the last command was answered NOT READY.
    bool notReady() const;

private:
    // The drive stayed NOT READY until `deadline`, or the waits were stopped: false, and after
    // the deadline the cause is kept and the operation's later waits end at once.
    bool gaveUp(std::chrono::steady_clock::time_point deadline);

    DriveDevice& device_;
};

} // namespace dw
