/*
 * Classifies one SG_IO result by checking, in order: a failed ioctl, host or driver trouble, sense
 * data or CHECK CONDITION, any other bad status, and otherwise success carrying the residual.
 */
#include "SgIoOutcome.h"

#include <cerrno>

namespace dw {

TransportResult interpretSgIo(const SgIoOutcome& o) {
    if (o.ioctlResult < 0)
        return TransportFailure{o.error != 0 ? o.error : EIO, 0, 0};
    // The sense-valid flag alone is not a driver problem, but any other bit is.
    const std::uint16_t driverProblem = o.driverStatus & ~kDriverSense;
    if (o.hostStatus != 0 || driverProblem != 0) {
        const bool timedOut =
            o.hostStatus == kHostTimedOut || (driverProblem & 0x0F) == kDriverTimeout;
        return TransportFailure{timedOut ? ETIMEDOUT : EIO, o.hostStatus, o.driverStatus};
    }
    if (o.status == kScsiStatusCheckCondition || !o.sense.empty()) {
        const SenseData sense = SenseData::fromDevice(o.sense);
        // Sense with nothing to report (recovered or no sense) leaves a GOOD command good.
        if (o.status == kScsiStatusGood && (sense.key() == 0x0 || sense.key() == 0x1))
            return TransportOk{static_cast<std::size_t>(o.residual > 0 ? o.residual : 0)};
        return CheckCondition{sense};
    }
    if (o.status != kScsiStatusGood)
        return StatusFailure{o.status};
    return TransportOk{static_cast<std::size_t>(o.residual > 0 ? o.residual : 0)};
}

} // namespace dw
