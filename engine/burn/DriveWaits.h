#pragma once
// The waits of the burn, the erase and the closing while a drive reports NOT READY (additional
// sense code 04h: formatting, blanking, closing or writing from its cache). Every wait goes
// through the device's clock, so tests on the emulated recorder pass them on virtual time. They
// have no time limit: a drive that stays busy is waited for.

#include <chrono>
#include <functional>

namespace dw {

class DriveDevice;

class DriveWaits {
public:
    static constexpr std::chrono::seconds kPoll{5};

    explicit DriveWaits(DriveDevice& device) : device_(device) {}

    // Waits 5 seconds and sends `command`, again and again while the drive answers NOT READY.
    void waitThenPoll(const std::function<int()>& command);
    // Sends `command`, and while the drive answers NOT READY waits 5 seconds and sends it again.
    void pollThenWait(const std::function<int()>& command);

    // The two shapes with READ DISC INFORMATION of 42 bytes, the poll of every long operation.
    void waitThenPollDiscInformation();
    void pollDiscInformationThenWait();

    // Whether the last command was answered NOT READY.
    bool notReady() const;

private:
    DriveDevice& device_;
};

} // namespace dw
