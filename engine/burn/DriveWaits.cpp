/*
 * Polls a drive through its clock and wait stop while it answers NOT READY, in two loop shapes
 * that differ only in whether the first command goes before or after the first pause. Both count a
 * deadline of kLimit from their start and end through gaveUp, which returns false and, once the
 * deadline has passed, freezes the device error and stops the waits.
 */
#include "engine/burn/DriveWaits.h"

#include "engine/device/DriveDevice.h"

namespace dw {

namespace {
constexpr std::uint8_t kNotReady = 0x04;
constexpr std::uint16_t kPollLength = 42;
} // namespace

bool DriveWaits::notReady() const {
    return device_.lastSense().asc() == kNotReady;
}

bool DriveWaits::pause(std::chrono::milliseconds duration) {
    return device_.waitStop().sleep(device_.clock(), duration);
}

bool DriveWaits::gaveUp(std::chrono::steady_clock::time_point deadline) {
    if (device_.clock().now() >= deadline) {
        device_.freezeDeviceError();
        device_.waitStop().stop();
    }
    return false;
}

bool DriveWaits::waitThenPoll(const std::function<int()>& command) {
    const auto deadline = device_.clock().now() + kLimit;
    for (;;) {
        const bool waited = pause(kPoll);
        // The command is sent even when the pause was cut short, so a stopped wait still asks the
        // drive once before giving up.
        command();
        if (!notReady())
            return true;
        if (!waited || device_.clock().now() >= deadline)
            return gaveUp(deadline);
    }
}

bool DriveWaits::pollThenWait(const std::function<int()>& command) {
    const auto deadline = device_.clock().now() + kLimit;
    command();
    while (notReady()) {
        // A stopped wait stop makes pause fail at once, so after an earlier give-up this sends the
        // command once and returns false without sleeping.
        if (device_.clock().now() >= deadline || !pause(kPoll))
            return gaveUp(deadline);
        command();
    }
    return true;
}

bool DriveWaits::waitThenPollDiscInformation() {
    return waitThenPoll([this] { return device_.commands().readDiscInformation(kPollLength); });
}

bool DriveWaits::pollDiscInformationThenWait() {
    return pollThenWait([this] { return device_.commands().readDiscInformation(kPollLength); });
}

} // namespace dw
