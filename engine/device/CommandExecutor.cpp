/*
 * Runs each SCSI command on the selected transport under one mutex, so select, deselect, execute
 * and every accessor see a consistent state. execute copies the CDB and may adjust it, trims the
 * buffer and sends through send. It then records the outcome, writes a log line when the log is
 * open and updates the pending device error. The outcome fields are reset by every execute, while
 * the device error lasts until taken or cleared.
 */
#include "CommandExecutor.h"

#include "engine/device/ScsiOpcode.h"
#include "engine/device/SenseTable.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace dw {

namespace {

// The flags byte of the log line, chosen by data direction alone.
std::uint8_t requestFlags(DataDirection direction) {
    switch (direction) {
    case DataDirection::In:
        return 0x48;
    case DataDirection::Out:
        return 0x50;
    case DataDirection::None:
        break;
    }
    return 0x40;
}

// One clock reading feeds all three fields, so the millisecond belongs to the same second; an
// epoch time ending in 1234 ms gives millisecond 234.
void stampUtcTime(CommandLogRecord& record) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    record.minute = utc.tm_min;
    record.second = utc.tm_sec;
    record.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
}

bool isMediumChange(const TransportResult& result) {
    const auto* check = std::get_if<CheckCondition>(&result);
    return check && lookupSense(check->sense).action == SenseAction::ReopenAndResend;
}

} // namespace

CommandExecutor::CommandExecutor(CommandLog& log) : log_(log) {}

void CommandExecutor::select(std::unique_ptr<Transport> transport, DeviceAddress address) {
    std::lock_guard guard(mutex_);
    transport_ = std::move(transport);
    address_ = address;
}

void CommandExecutor::deselect() {
    std::lock_guard guard(mutex_);
    transport_.reset();
    address_ = DeviceAddress{};
}

bool CommandExecutor::hasDevice() const {
    std::lock_guard guard(mutex_);
    return transport_ != nullptr;
}

// Called only from execute, which already holds mutex_. The command is resent at most once, so a
// second medium-change answer is returned as it is. A failed reopen reports errno, or EIO when
// errno is 0.
TransportResult CommandExecutor::send(const Cdb& cdb, DataDirection direction,
                                      std::span<std::uint8_t> data,
                                      std::chrono::milliseconds timeout) {
    if (!transport_)
        return TransportFailure{ENODEV, 0, 0};
    TransportResult result = transport_->execute(cdb, direction, data, timeout);
    if (isMediumChange(result)) {
        // Windows reports a changed medium as an error of the handle; the drive reports it as
        // a unit attention. Either way: reopen and send once more, and that answer counts.
        if (!transport_->reopen())
            return TransportFailure{errno != 0 ? errno : EIO, 0, 0};
        result = transport_->execute(cdb, direction, data, timeout);
    }
    return result;
}

RequestStatus CommandExecutor::execute(const ScsiCommand& command, std::span<std::uint8_t> data) {
    std::lock_guard guard(mutex_);
    Cdb cdb = command.cdb;
    // On a copy, so the caller's command is unchanged: in a WRITE(10) CDB, bytes 2 and 3 of 00 12
    // become 00 00, and FF 12 becomes FF 00.
    if (writeAddressQuirk_ && cdb.opcode() == opcode::kWrite10) {
        for (std::size_t i : {2, 3})
            if (cdb.bytes[i] != 0xFF)
                cdb.bytes[i] = 0;
    }
    // The transfer never exceeds the command's data length, nor the buffer when that is shorter.
    const auto buffer = data.first(std::min<std::size_t>(data.size(), command.dataLength));
    const TransportResult result = send(cdb, command.direction, buffer, command.timeout);

    // Every command starts from a clean state, so the accessors describe this command alone;
    // anything but TransportOk leaves the status Failed.
    RequestStatus status = RequestStatus::Failed;
    sense_ = SenseData{};
    targetBusy_ = false;
    lastSystemError_ = 0;
    lastResidual_ = 0;
    if (const auto* ok = std::get_if<TransportOk>(&result)) {
        status = RequestStatus::Completed;
        lastResidual_ = ok->residual;
    } else if (const auto* check = std::get_if<CheckCondition>(&result)) {
        sense_ = check->sense;
    } else if (const auto* bad = std::get_if<StatusFailure>(&result)) {
        targetBusy_ = bad->scsiStatus == kScsiStatusBusy;
    } else if (const auto* failure = std::get_if<TransportFailure>(&result)) {
        lastSystemError_ = failure->error;
    }

    if (log_.isOpen()) {
        CommandLogRecord record;
        stampUtcTime(record);
        // The log shows the CDB as sent, after the quirk, with the trimmed buffer.
        record.cdb = cdb.bytes;
        record.cdbLength = cdb.length;
        record.flags = requestFlags(command.direction);
        record.hostAdapter = address_.hostAdapter;
        record.target = address_.target;
        record.lun = address_.lun;
        record.status = static_cast<std::uint8_t>(status);
        record.dataLength = command.dataLength;
        record.data = buffer;
        record.asc = sense_.asc();
        record.ascq = sense_.ascq();
        record.systemError = lastSystemError_;
        log_.write(formatCommandLogLine(record));
    }
    // ASC 0x3A with ASCQ 0x01 gives 0x3A01. A sense without an ASC keeps the earlier error, and so
    // does a frozen state.
    if (sense_.asc() != 0 && !errorFrozen_)
        deviceError_ = static_cast<std::uint16_t>(sense_.asc() * 256 + sense_.ascq());
    return status;
}

SenseData CommandExecutor::sense() const {
    std::lock_guard guard(mutex_);
    return sense_;
}

bool CommandExecutor::targetBusy() const {
    std::lock_guard guard(mutex_);
    return targetBusy_;
}

int CommandExecutor::lastSystemError() const {
    std::lock_guard guard(mutex_);
    return lastSystemError_;
}

std::size_t CommandExecutor::lastResidual() const {
    std::lock_guard guard(mutex_);
    return lastResidual_;
}

std::uint16_t CommandExecutor::deviceError() const {
    std::lock_guard guard(mutex_);
    return deviceError_;
}

// Read and reset under one lock, so each error is handed out once.
std::uint16_t CommandExecutor::takeDeviceError() {
    std::lock_guard guard(mutex_);
    const std::uint16_t error = deviceError_;
    deviceError_ = 0;
    return error;
}

void CommandExecutor::clearErrorState() {
    std::lock_guard guard(mutex_);
    deviceError_ = 0;
    errorFrozen_ = false;
}

void CommandExecutor::freezeDeviceError() {
    std::lock_guard guard(mutex_);
    errorFrozen_ = true;
}

bool CommandExecutor::errorFrozen() const {
    std::lock_guard guard(mutex_);
    return errorFrozen_;
}

void CommandExecutor::setWriteAddressQuirk(bool on) {
    std::lock_guard guard(mutex_);
    writeAddressQuirk_ = on;
}

bool CommandExecutor::writeAddressQuirk() const {
    std::lock_guard guard(mutex_);
    return writeAddressQuirk_;
}

} // namespace dw
