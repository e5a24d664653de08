/*
 * Builds the reply of one SCSI command while its handler runs. CDB fields are read big-endian,
 * with zeros past the CDB's end. Data moves into or out of the host's buffer, and a failure sets
 * status, sense and residual together. The context holds references to the drive's state, disc and
 * image pointer, so changes made through it outlive it. takeReply hands back the finished reply.
 */
#include "CommandContext.h"

#include "emulator/MediumFormat.h"

#include <algorithm>

namespace emu {

std::vector<std::uint8_t> initialWriteParameters() {
    // Byte 1 is the page length, so the page holds 0x32 bytes after its two-byte header, and the
    // untouched bytes stay zero.
    std::vector<std::uint8_t> page(0x32 + 2, 0);
    page[0] = 0x05;
    page[1] = 0x32;
    page[2] = 0x01; // track-at-once
    page[3] = 0x04; // data track, uninterrupted
    page[4] = 0x08; // mode 1, 2048-byte blocks
    page[15] = 150; // audio pause length (bytes 14-15)
    return page;
}

CommandContext::CommandContext(const ScsiRequest& request, const DriveModel& model,
                               DriveState& state, std::optional<MediumState>& medium,
                               const DriveFolder& folder, std::unique_ptr<MediumImage>& image,
                               DriveBuffer& buffer)
    : request_(request), model_(model), state_(state), medium_(medium), folder_(folder),
      image_(image), buffer_(buffer) {
    // An In command starts with its whole buffer counted as residual, so a handler that never
    // answers reports no bytes sent.
    reply_.residual = request.direction == Direction::In ? request.data.size() : 0;
}

std::uint8_t CommandContext::cdb(std::size_t index) const {
    // Bytes past the CDB read as zero, so a short CDB yields zero fields instead of a read outside
    // the vector.
    return index < request_.cdb.size() ? request_.cdb[index] : 0;
}

std::uint16_t CommandContext::cdb16(std::size_t index) const {
    return static_cast<std::uint16_t>((cdb(index) << 8) | cdb(index + 1));
}

std::uint32_t CommandContext::cdb24(std::size_t index) const {
    return (std::uint32_t{cdb(index)} << 16) | (std::uint32_t{cdb(index + 1)} << 8) |
           cdb(index + 2);
}

std::uint32_t CommandContext::cdb32(std::size_t index) const {
    // Joins two 16-bit reads, so bytes index through index+3 form the value, most significant
    // first.
    return (std::uint32_t{cdb16(index)} << 16) | cdb16(index + 2);
}

std::span<const std::uint8_t> CommandContext::dataOut() const {
    if (request_.direction != Direction::Out)
        return {};
    return request_.data;
}

MediumImage& CommandContext::image() {
    // image_ refers to the drive's own pointer, so an image opened here stays open for later
    // commands.
    if (!image_)
        image_ = std::make_unique<MediumImage>(folder_.imageFile());
    return *image_;
}

void CommandContext::fail(SenseCode sense) {
    reply_.status = status::kCheckCondition;
    reply_.sense = {};
    reply_.sense[0] = 0x70;
    reply_.sense[2] = sense.key;
    reply_.sense[7] = 10; // additional sense length
    reply_.sense[12] = sense.asc;
    reply_.sense[13] = sense.ascq;
    reply_.senseLength = 18;
    // A failure reports the whole buffer as not transferred, even if a handler had already written
    // bytes into it.
    reply_.residual = request_.data.size();
}

void CommandContext::failBusy() {
    reply_.status = status::kBusy;
    reply_.senseLength = 0;
    reply_.residual = request_.data.size();
}

void CommandContext::answer(std::span<const std::uint8_t> answer, std::size_t allocationLength) {
    if (request_.direction != Direction::In)
        return;
    // Example: a 34-byte answer with allocation length 8 and a 255-byte buffer copies 8 bytes and
    // leaves residual 247.
    const std::size_t n = std::min({answer.size(), allocationLength, request_.data.size()});
    std::copy_n(answer.begin(), n, request_.data.begin());
    reply_.residual = request_.data.size() - n;
}

std::span<std::uint8_t> CommandContext::dataIn(std::size_t size) {
    if (request_.direction != Direction::In)
        return {};
    const std::size_t n = std::min(size, request_.data.size());
    reply_.residual = request_.data.size() - n;
    return request_.data.first(n);
}

bool CommandContext::testWriteSelected() const {
    return state_.writeParameters.size() > 2 && (state_.writeParameters[2] & 0x10) != 0;
}

bool CommandContext::underrunProtectionSelected() const {
    const bool hasIt = model_.bufferUnderrunProtection || model_.vendorPage30;
    // Bit 0x40 of byte 2 counts only on models with underrun protection or vendor page 30; on any
    // other model, selecting it reads as off.
    return hasIt && state_.writeParameters.size() > 2 && (state_.writeParameters[2] & 0x40) != 0;
}

void CommandContext::startBackgroundOperation(SenseCode sense) {
    // The count is copied from immediateBusyPolls at this moment, so a later change to that
    // setting does not affect an operation already started.
    state_.notReadyPolls = state_.immediateBusyPolls;
    state_.notReadySense = sense;
}

} // namespace emu
