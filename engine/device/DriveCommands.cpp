/*
 * Wraps each drive command: it builds the command block with the SPC and MMC builders, passes it
 * to the command executor with a data span, and turns the request status into 1 or 0. Commands
 * that read data into the engine share one buffer; runIn clears it and records how many bytes
 * arrived, and answer() serves them. Some answers are also kept in copies (configuration, disc and
 * track information, buffer capacity, the last write parameters page) that other classes read
 * later. Every public method takes mutex_; setWriteParameters and closeTrackOrSession take it
 * again through the methods they call on the same thread.
 */
#include "DriveCommands.h"

#include "base/BigEndian.h"
#include "engine/device/MmcCommands.h"
#include "engine/device/ReplyLength.h"
#include "engine/device/SpcCommands.h"

#include <algorithm>

namespace dw {

namespace {
// The length requested for page 05h; buildWriteParametersList reads only this much of the buffer.
constexpr std::uint16_t kWriteParametersSenseLength = 512;
}

// The data buffer is allocated once at kDataBufferSize bytes and reused by every command that
// reads into it.
DriveCommands::DriveCommands(CommandExecutor& executor)
    : executor_(executor), dataBuffer_(kDataBufferSize, 0) {}

// Pending counts as done only where the caller passes true, as write10, synchronizeCache and blank
// do; any other status gives 0.
int DriveCommands::run(const ScsiCommand& command, std::span<std::uint8_t> data,
                       bool pendingCountsAsDone) {
    const RequestStatus status = executor_.execute(command, data);
    return status == RequestStatus::Completed ||
                   (pendingCountsAsDone && status == RequestStatus::Pending)
               ? 1
               : 0;
}

int DriveCommands::runIn(const ScsiCommand& command) {
    // The span is capped at the buffer size, and the part used is cleared first so bytes the drive
    // does not send read as zero.
    const std::size_t length = std::min<std::size_t>(command.dataLength, dataBuffer_.size());
    std::fill_n(dataBuffer_.begin(), length, std::uint8_t{0});
    const int result = run(command, std::span(dataBuffer_).first(length), false);
    // The bytes received are the length less the residual, clamped at 0; for example 66 requested
    // with a residual of 30 leaves 36. A failure sets 0, so answer() then has no bytes to work
    // from.
    transferred_ = result ? length - std::min(length, executor_.lastResidual()) : 0;
    return result;
}

int DriveCommands::runOut(const ScsiCommand& command, std::span<const std::uint8_t> data,
                          bool pendingCountsAsDone) {
    // The transport takes a writable span; data going out is only read.
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    return run(command, copy, pendingCountsAsDone);
}

// Passes the buffer, the received count and the width of the answer's length field to
// lengthThenData; the view is valid only until the next command reuses the buffer.
std::span<const std::uint8_t> DriveCommands::answer(std::size_t fieldSize) const {
    return lengthThenData(dataBuffer_, transferred_, fieldSize);
}

namespace {

// Copies an answer into a kept copy, the part it does not cover cleared.
template <std::size_t N>
void keep(std::array<std::uint8_t, N>& copy, std::span<const std::uint8_t> answer) {
    copy.fill(0);
    std::copy_n(answer.begin(), std::min(N, answer.size()), copy.begin());
}

} // namespace

int DriveCommands::testUnitReady() {
    const std::lock_guard guard(mutex_);
    return run(spc::testUnitReady(), {}, false);
}

int DriveCommands::rezeroUnit() {
    const std::lock_guard guard(mutex_);
    return run(spc::rezeroUnit(), {}, false);
}

int DriveCommands::formatUnit(std::uint8_t code, std::span<const std::uint8_t> list) {
    const std::lock_guard guard(mutex_);
    return runOut(spc::formatUnit(code, static_cast<std::uint32_t>(list.size())), list);
}

int DriveCommands::inquiry(std::span<std::uint8_t> buffer) {
    const std::lock_guard guard(mutex_);
    const ScsiCommand command = spc::inquiry(32);
    // The whole caller buffer is cleared but at most 32 bytes are requested, so anything past byte
    // 31 of a larger buffer reads 0.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    return run(command, buffer.first(std::min<std::size_t>(buffer.size(), 32)), false);
}

int DriveCommands::loadMedium(bool immediate) {
    const std::lock_guard guard(mutex_);
    return run(spc::loadMedium(immediate), {}, false);
}

int DriveCommands::ejectMedium(bool immediate) {
    const std::lock_guard guard(mutex_);
    return run(spc::ejectMedium(immediate), {}, false);
}

int DriveCommands::preventRemoval() {
    const std::lock_guard guard(mutex_);
    return run(spc::preventAllowMediumRemoval(true), {}, false);
}

int DriveCommands::allowRemoval() {
    const std::lock_guard guard(mutex_);
    return run(spc::preventAllowMediumRemoval(false), {}, false);
}

int DriveCommands::readFormatCapacities() {
    const std::lock_guard guard(mutex_);
    return runIn(mmc::readFormatCapacities());
}

int DriveCommands::read10(std::uint32_t sector, std::uint16_t count,
                          std::span<std::uint8_t> buffer) {
    const std::lock_guard guard(mutex_);
    // Sector data goes straight into the caller's buffer, not the shared one, so answer() and the
    // kept copies are unaffected.
    return run(spc::read10(sector, count), buffer, false);
}

int DriveCommands::write10(std::uint32_t sector, std::uint16_t count,
                           std::span<std::uint8_t> buffer) {
    const std::lock_guard guard(mutex_);
    // A queued write reports 1, and the transfer length sent is the buffer's size in bytes.
    return run(spc::write10(sector, count, static_cast<std::uint32_t>(buffer.size())), buffer,
               true);
}

int DriveCommands::synchronizeCache(bool immediate) {
    const std::lock_guard guard(mutex_);
    return run(spc::synchronizeCache(immediate), {}, true);
}

int DriveCommands::readTocPmaAtip(std::uint8_t format, bool msf, std::uint8_t number,
                                  std::uint8_t length) {
    const std::lock_guard guard(mutex_);
    return runIn(mmc::readTocPmaAtip(format, msf, number, length));
}

int DriveCommands::getConfiguration(std::uint16_t length, std::uint16_t feature) {
    const std::lock_guard guard(mutex_);
    const int result = runIn(mmc::getConfiguration(feature, length));
    // The configuration copy is refreshed even when the command fails, from whatever the cleared
    // buffer then holds.
    keep(configuration_, answer(4));
    return result;
}

int DriveCommands::readDiscInformation(std::uint16_t length) {
    const std::lock_guard guard(mutex_);
    const int result = runIn(mmc::readDiscInformation(length));
    // Disc and track information are kept only on success, so a failed read leaves the previous
    // answers in place.
    if (result)
        keep(discInformation_, answer(2));
    return result;
}

int DriveCommands::readTrackInformation(std::uint32_t track) {
    const std::lock_guard guard(mutex_);
    const int result = runIn(mmc::readTrackInformation(track));
    if (result)
        trackInformation_ = TrackInformation::parse(answer(2));
    return result;
}

int DriveCommands::reserveTrack(std::uint32_t sectors) {
    const std::lock_guard guard(mutex_);
    return run(mmc::reserveTrack(sectors), {}, false);
}

int DriveCommands::sendOpcInformation() {
    const std::lock_guard guard(mutex_);
    return run(mmc::sendOpcInformation(), {}, false);
}

int DriveCommands::modeSelect10(std::span<const std::uint8_t> list) {
    const std::lock_guard guard(mutex_);
    return runOut(spc::modeSelect10(static_cast<std::uint16_t>(list.size())), list);
}

int DriveCommands::modeSense10(std::uint16_t length, std::uint8_t page, bool defaults) {
    const std::lock_guard guard(mutex_);
    return runIn(spc::modeSense10(page, defaults, length));
}

int DriveCommands::closeTrackSession(bool immediate, std::uint8_t function, std::uint8_t byte3,
                                     std::uint8_t byte4, std::uint8_t byte5) {
    const std::lock_guard guard(mutex_);
    return run(mmc::closeTrackSession(immediate, function, byte3, byte4, byte5), {}, false);
}

int DriveCommands::closeTrackOrSession(bool closeTrack, bool immediate) {
    const std::lock_guard guard(mutex_);
    // The lock is taken here and then again inside closeTrackSession on the same thread.
    return closeTrack ? closeTrackSession(immediate, mmc::kCloseTrack, 0, 0, 0xFF)
                      : closeTrackSession(immediate, mmc::kCloseSession, 0, 0, 0);
}

int DriveCommands::readBufferCapacity() {
    const std::lock_guard guard(mutex_);
    const int result = runIn(mmc::readBufferCapacity());
    // Kept whatever the status, as the drive left the buffer.
    const BufferCapacity capacity = BufferCapacity::parse(answer(2));
    bufferSize_ = capacity.bufferSize;
    blankLength_ = capacity.blankLength;
    return result;
}

int DriveCommands::blank(bool quick) {
    const std::lock_guard guard(mutex_);
    return run(mmc::blank(quick), {}, true);
}

int DriveCommands::setStreaming(const StreamingPerformance& p) {
    const std::lock_guard guard(mutex_);
    // The descriptor starts zeroed, so bytes 0 to 3 go out as zero; the six fields are written
    // big-endian in four-byte steps.
    std::array<std::uint8_t, mmc::kSetStreamingLength> descriptor{};
    base::writeBe32(descriptor, 4, p.startSector);
    base::writeBe32(descriptor, 8, p.endSector);
    base::writeBe32(descriptor, 12, p.readSize);
    base::writeBe32(descriptor, 16, p.readTime);
    base::writeBe32(descriptor, 20, p.writeSize);
    base::writeBe32(descriptor, 24, p.writeTime);
    return runOut(mmc::setStreaming(), descriptor);
}

int DriveCommands::setCdSpeed(std::uint16_t readSpeed, std::uint16_t writeSpeed) {
    const std::lock_guard guard(mutex_);
    return run(mmc::setCdSpeed(readSpeed, writeSpeed), {}, false);
}

int DriveCommands::sendDvdStructure(std::uint8_t format, std::span<const std::uint8_t> data) {
    const std::lock_guard guard(mutex_);
    return runOut(mmc::sendDvdStructure(format, static_cast<std::uint16_t>(data.size())), data);
}

int DriveCommands::setWriteParameters(int testWrite, int burnProof, int multiSession,
                                      std::uint8_t mediaCode, bool bufferUnderrunProtection) {
    const std::lock_guard guard(mutex_);
    // Senses the current page 05h into the shared buffer, taking the mutex a second time through
    // modeSense10.
    if (!modeSense10(kWriteParametersSenseLength, 0x05, false))
        return 0;
    // The list comes from the sensed data and received count with the requested settings applied;
    // an empty list sends nothing and returns 0.
    const std::vector<std::uint8_t> list = buildWriteParametersList(
        std::span(dataBuffer_).first(kWriteParametersSenseLength), transferred_,
        {testWrite, burnProof, multiSession, mediaCode, bufferUnderrunProtection});
    if (list.empty())
        return 0;
    // The page starts after the 8-byte header, or at 16 behind a block descriptor; a 60-byte list
    // with the page at 8 keeps 52 bytes, and the copy is kept even if the MODE SELECT below fails.
    const std::size_t pageStart = (list[8] & 0x3F) == 0x05 ? 8 : 16;
    writeParametersPage_.assign(list.begin() + static_cast<std::ptrdiff_t>(pageStart), list.end());
    return modeSelect10(list);
}

// Only the kept buffer-capacity values are reset; the shared data buffer keeps its contents.
void DriveCommands::clearBufferValues() {
    const std::lock_guard guard(mutex_);
    bufferSize_ = 0;
    blankLength_ = 0;
}

} // namespace dw
