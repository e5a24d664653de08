#pragma once
// The one contract every command transport keeps (the SG_IO adapter of /dev/srN, the emulated
// recorder, the ASPI layer that cannot be loaded): send one CDB with its data and report what
// happened. It knows nothing of MMC; what the answers mean is decided above it.

#include "engine/device/Cdb.h"
#include "engine/device/SenseData.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace dw {

enum class DataDirection { None, In, Out };

// The command completed with GOOD status; `residual` bytes of the buffer were not transferred.
struct TransportOk {
    std::size_t residual = 0;
};

// The command did not reach the device or the host reported a failure: the system error code
// and the host and driver status of the pass-through.
struct TransportFailure {
    int error = 0;
    int hostStatus = 0;
    int driverStatus = 0;
};

// The device answered CHECK CONDITION with sense data.
struct CheckCondition {
    SenseData sense;
};

// The device answered another status without sense data (BUSY, RESERVATION CONFLICT, ...).
struct StatusFailure {
    std::uint8_t scsiStatus = 0;
};

using TransportResult = std::variant<TransportOk, TransportFailure, CheckCondition, StatusFailure>;

inline constexpr std::uint8_t kScsiStatusGood = 0x00;
inline constexpr std::uint8_t kScsiStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kScsiStatusBusy = 0x08;

class Transport {
public:
    virtual ~Transport() = default;

    virtual TransportResult execute(const Cdb& cdb, DataDirection direction,
                                    std::span<std::uint8_t> buffer,
                                    std::chrono::milliseconds timeout) = 0;

    // Closes the device and opens it again (after a medium change); false when it cannot.
    virtual bool reopen() = 0;
};

} // namespace dw
