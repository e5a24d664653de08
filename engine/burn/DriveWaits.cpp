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

void DriveWaits::waitThenPoll(const std::function<int()>& command) {
    do {
        device_.clock().sleepFor(kPoll);
        command();
    } while (notReady());
}

void DriveWaits::pollThenWait(const std::function<int()>& command) {
    command();
    while (notReady()) {
        device_.clock().sleepFor(kPoll);
        command();
    }
}

void DriveWaits::waitThenPollDiscInformation() {
    waitThenPoll([this] { return device_.commands().readDiscInformation(kPollLength); });
}

void DriveWaits::pollDiscInformationThenWait() {
    pollThenWait([this] { return device_.commands().readDiscInformation(kPollLength); });
}

} // namespace dw
