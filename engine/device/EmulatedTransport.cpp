/*
 * Adapts the engine's transport interface to an emulated drive. The CDB, direction, buffer and
 * timeout become an emulator request. The reply becomes success with its residual, a check
 * condition with sense, or a bare status failure.
 */
#include "EmulatedTransport.h"

namespace dw {

std::unique_ptr<EmulatedTransport> EmulatedTransport::open(const std::filesystem::path& driveFolder,
                                                           base::Clock& clock) {
    // Any std::exception while building the drive yields null, so an unusable folder reads as an
    // absent drive.
    try {
        return std::make_unique<EmulatedTransport>(
            std::make_unique<emu::EmulatedDrive>(driveFolder, clock));
    } catch (const std::exception&) {
        return nullptr;
    }
}

EmulatedTransport::EmulatedTransport(std::unique_ptr<emu::EmulatedDrive> drive)
    : drive_(std::move(drive)) {}

TransportResult EmulatedTransport::execute(const Cdb& cdb, DataDirection direction,
                                           std::span<std::uint8_t> buffer,
                                           std::chrono::milliseconds timeout) {
    emu::ScsiRequest request;
    request.cdb = cdb.view();
    request.direction = direction == DataDirection::In    ? emu::Direction::In
                        : direction == DataDirection::Out ? emu::Direction::Out
                                                          : emu::Direction::None;
    // A command with no data phase gets an empty span, even when a buffer was passed.
    request.data = direction == DataDirection::None ? std::span<std::uint8_t>{} : buffer;
    request.timeout = timeout;
    const emu::ScsiReply reply = drive_->execute(request);
    if (reply.status == emu::status::kGood)
        return TransportOk{reply.residual};
    // A failing status with sense becomes a check condition; without sense the raw status is
    // passed on.
    if (reply.senseLength > 0)
        return CheckCondition{SenseData::fromDevice({reply.sense.data(), reply.senseLength})};
    return StatusFailure{reply.status};
}

} // namespace dw
