#pragma once
// Carries one command at a time to the selected device (ExecuteCommand): applies the
// write-address quirk, sends through the device's transport (reopening and resending once
// after UNIT ATTENTION 6/28/00, the medium-changed report, and dropping the first sense when
// the resend succeeds), writes the command log line, and keeps the sense data, the BUSY flag
// and the device's pending error. One mutex serialises the commands of the device, so a Stop
// on the user-interface thread can meet the writer thread safely.

#include "engine/device/CommandLog.h"
#include "engine/device/ScsiCommand.h"
#include "engine/device/SenseData.h"
#include "engine/device/Transport.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace dw {

// Status of a request: 1 completed, 4 failed (0, pending, never occurs on these transports).
enum class RequestStatus : std::uint8_t { Pending = 0, Completed = 1, Failed = 4 };

struct DeviceAddress {
    std::uint8_t hostAdapter = 255;
    std::uint8_t target = 255;
    std::uint8_t lun = 255;

    friend bool operator==(const DeviceAddress&, const DeviceAddress&) = default;
};

class CommandExecutor {
public:
    explicit CommandExecutor(CommandLog& log);

    // Makes `transport` the selected device's (its descriptor stays open until deselect).
    void select(std::unique_ptr<Transport> transport, DeviceAddress address);
    void deselect();
    bool hasDevice() const;

    RequestStatus execute(const ScsiCommand& command, std::span<std::uint8_t> data);

    // About the last command.
    SenseData sense() const;
    bool targetBusy() const;
    int lastSystemError() const;
    std::size_t lastResidual() const;

    // The pending device error: ASC x 256 + ASCQ of the last command whose sense had an ASC,
    // unless frozen.
    std::uint16_t deviceError() const;
    std::uint16_t takeDeviceError();
    void clearErrorState(); // error 0, not frozen
    void freezeDeviceError();
    bool errorFrozen() const;

    void setWriteAddressQuirk(bool on);
    bool writeAddressQuirk() const;

private:
    TransportResult send(const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> data,
                         std::chrono::milliseconds timeout);

    CommandLog& log_;
    mutable std::mutex mutex_;
    std::unique_ptr<Transport> transport_;
    DeviceAddress address_;
    SenseData sense_;
    bool targetBusy_ = false;
    int lastSystemError_ = 0;
    std::size_t lastResidual_ = 0;
    std::uint16_t deviceError_ = 0;
    bool errorFrozen_ = false;
    bool writeAddressQuirk_ = false;
};

} // namespace dw
