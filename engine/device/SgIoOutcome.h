#pragma once
// What one SG_IO call reported, as plain values, and how it maps onto the transport contract.
// Kept apart from the ioctl so that recorded answers can be checked without a drive.

#include "engine/device/Transport.h"

#include <cstdint>
#include <span>

namespace dw {

struct SgIoOutcome {
    int ioctlResult = 0;                 // the ioctl's return value
    int error = 0;                       // errno when it returned -1
    std::uint8_t status = 0;             // sg_io_hdr.status: the SCSI status byte
    std::uint16_t hostStatus = 0;        // sg_io_hdr.host_status
    std::uint16_t driverStatus = 0;      // sg_io_hdr.driver_status
    int residual = 0;                    // sg_io_hdr.resid
    std::span<const std::uint8_t> sense; // the sb_len_wr bytes written
};

// Host status DID_TIME_OUT and the driver's "sense data valid" flag, as the kernel defines them.
inline constexpr std::uint16_t kHostTimedOut = 0x03;
inline constexpr std::uint16_t kDriverSense = 0x08;
inline constexpr std::uint16_t kDriverTimeout = 0x06;

TransportResult interpretSgIo(const SgIoOutcome& outcome);

} // namespace dw
