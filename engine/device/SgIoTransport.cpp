/*
 * Opens a recorder's device node and runs each command as one blocking SG_IO ioctl, passing the
 * raw outcome to interpretSgIo. The object owns the descriptor, and reopen opens the same path
 * again and updates readOnly_. Once no descriptor is held, execute returns EBADF without calling
 * the kernel.
 */
#include "SgIoTransport.h"

#include "engine/device/SgIoOutcome.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>

#include <array>
#include <cerrno>

namespace dw {

base::UniqueFd SgIoTransport::openDevice(const std::filesystem::path& device, bool& readOnly) {
    // Read-write is tried first, and any failure leads to the read-only attempt. readOnly names
    // the last mode tried, even when both attempts fail.
    base::UniqueFd fd(::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    readOnly = false;
    if (!fd) {
        fd.reset(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        readOnly = true;
    }
    return fd;
}

std::unique_ptr<SgIoTransport> SgIoTransport::open(const std::filesystem::path& device) {
    bool readOnly = false;
    base::UniqueFd fd = openDevice(device, readOnly);
    if (!fd)
        return nullptr;
    return std::unique_ptr<SgIoTransport>(new SgIoTransport(device, std::move(fd), readOnly));
}

SgIoTransport::SgIoTransport(std::filesystem::path device, base::UniqueFd fd, bool readOnly)
    : device_(std::move(device)), fd_(std::move(fd)), readOnly_(readOnly) {}

bool SgIoTransport::reopen() {
    // The old descriptor is closed before the new open, so a failed reopen leaves none and later
    // commands fail with EBADF.
    fd_.reset();
    fd_ = openDevice(device_, readOnly_);
    return fd_.valid();
}

TransportResult SgIoTransport::execute(const Cdb& cdb, DataDirection direction,
                                       std::span<std::uint8_t> buffer,
                                       std::chrono::milliseconds timeout) {
    if (!fd_)
        return TransportFailure{EBADF, 0, 0};
    std::array<std::uint8_t, SenseData::kSize> sense{};
    // The CDB is copied because the header takes a non-const command pointer.
    std::array<std::uint8_t, 16> command = cdb.bytes;
    sg_io_hdr_t h{};
    h.interface_id = 'S';
    h.cmd_len = cdb.length;
    h.cmdp = command.data();
    // The kernel writes at most 24 sense bytes, though the buffer holds SenseData::kSize (32).
    h.mx_sb_len = 24;
    h.sbp = sense.data();
    h.dxfer_direction = direction == DataDirection::In    ? SG_DXFER_FROM_DEV
                        : direction == DataDirection::Out ? SG_DXFER_TO_DEV
                                                          : SG_DXFER_NONE;
    // A command without data passes no buffer, so any span given with it is ignored.
    if (direction != DataDirection::None) {
        h.dxfer_len = static_cast<unsigned>(buffer.size());
        h.dxferp = buffer.data();
    }
    // SG_IO takes milliseconds; the long time-out, 1,800,000 ms, fits in unsigned.
    h.timeout = static_cast<unsigned>(timeout.count());
    int result = 0;
    do {
        result = ::ioctl(fd_.get(), SG_IO, &h);
    } while (result < 0 && errno == EINTR);
    SgIoOutcome outcome;
    outcome.ioctlResult = result;
    // errno is read straight after the loop, before any other call can change it.
    outcome.error = result < 0 ? errno : 0;
    outcome.status = h.status;
    outcome.hostStatus = h.host_status;
    outcome.driverStatus = h.driver_status;
    outcome.residual = h.resid;
    // Only the sense bytes the kernel reports writing are passed on, so an unused sense buffer
    // gives an empty span.
    outcome.sense = std::span<const std::uint8_t>(sense.data(), h.sb_len_wr);
    return interpretSgIo(outcome);
}

} // namespace dw
