#include "engine/burn/DiscTarget.h"

#include "engine/burn/DiscClosing.h"
#include "engine/burn/DriveWaits.h"
#include "engine/burn/FormatLists.h"
#include "engine/device/DriveDevice.h"
#include "engine/device/MediaCode.h"
#include "engine/image/UdfFields.h"
#include "engine/image/UdfPlan.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <mutex>

namespace dw {

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kDiscInformationLength = 66;
constexpr std::uint8_t kNotReady = 0x04;
constexpr std::uint8_t kIncompatibleFormat = 0x30;
constexpr std::uint8_t kCannotWriteIncompatible = 0x05;
constexpr std::uint8_t kReset = 0x29;
constexpr int kNotReadyAttempts = 5000;
constexpr int kResetAttempts = 100;
constexpr int kChunkAttempts = 5000;
constexpr std::size_t kSectorBytes = 2048;

std::uint32_t le32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// A UDF anchor volume descriptor pointer that says it lies at `sector`.
bool isAnchorAt(const std::uint8_t* descriptor, std::uint32_t sector) {
    const auto id = static_cast<std::uint16_t>(descriptor[0] | descriptor[1] << 8);
    std::uint8_t sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4)
            sum = static_cast<std::uint8_t>(sum + descriptor[i]);
    return id == static_cast<std::uint16_t>(udf::Tag::AnchorPointer) && sum == descriptor[4] &&
           le32(descriptor + 12) == sector;
}

bool isAnyOf(std::uint8_t kind, std::initializer_list<std::uint8_t> kinds) {
    for (std::uint8_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The streaming size of a speed in kB/s: whole DVD speeds (1,385 kB/s) of 1440.25 kB each.
std::uint32_t streamingSize(std::uint16_t speed) {
    return static_cast<std::uint32_t>((speed / 1385) * 1440.25);
}

} // namespace

DiscTarget::DiscTarget(DriveDevice& device, const DiscWritePlan& plan)
    : device_(device), plan_(plan) {}

bool DiscTarget::isCd() const {
    return isAnyOf(plan_.kind, {media::kCdR, media::kCdRw, media::kDdcdR, media::kDdcdRw});
}

bool DiscTarget::begin() {
    DriveCommands& commands = device_.commands();
    commands.clearBufferValues();
    commands.synchronizeCache(false);
    commands.rezeroUnit();
    device_.setWriteParameters(plan_.testWrite, plan_.burnProof, 0, plan_.kind);
    commands.readDiscInformation(kDiscInformationLength);
    commands.readBufferCapacity();
    next_ = plan_.imageFileSource ? 0 : plan_.start;
    // A DVD+R stays open for a further session unless it is finalized.
    const int multiSession = plan_.kind == media::kDvdPlusR && !plan_.finalize ? 1 : 0;
    device_.setWriteParameters(plan_.testWrite, plan_.burnProof, multiSession, plan_.kind);
    commands.setCdSpeed(plan_.readSpeed, plan_.writeSpeed);
    if (isAnyOf(plan_.kind,
                {media::kDvdMinusR, media::kDvdMinusRwRestricted, media::kDvdMinusRwSequential,
                 media::kDvdPlusRw, media::kDvdPlusR, media::kDvdPlusRDl}))
        setStreaming();
    sessions_ = static_cast<std::uint8_t>(device_.sessionsOnDisc());
    if (plan_.kind == media::kDvdMinusR)
        stampAndReserveDvdMinusR();
    if (plan_.performOpc)
        commands.sendOpcInformation();
    return true;
}

void DiscTarget::setStreaming() {
    const DriveCapabilities& capabilities = device_.capabilities();
    DriveCommands::StreamingPerformance performance;
    performance.startSector = next_;
    performance.endSector = next_ + plan_.imageSectors;
    performance.readSize = streamingSize(capabilities.currentReadSpeed());
    performance.writeSize = streamingSize(capabilities.currentWriteSpeed());
    device_.commands().setStreaming(performance);
}

void DiscTarget::stampAndReserveDvdMinusR() {
    std::array<std::uint8_t, 22> stamp{};
    stamp[1] = 20; // the data length after its own two bytes
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char digits[15] = {};
    if (std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &utc) == 14)
        std::copy_n(digits, 14, stamp.begin() + 8);
    DriveCommands& commands = device_.commands();
    commands.sendDvdStructure(0x0F, stamp);
    commands.reserveTrack(plan_.imageSectors);
}

bool DiscTarget::write(Chunk& chunk) {
    if (!isCd() && chunk.bytes < Chunk::kBytes)
        chunk.padToFull();
    // Rewritable kinds read their file system from sector 0: the first chunk goes there before
    // it goes to its own place (the same place on an empty disc).
    const bool firstAtZero = chunks_ == 0 && growsInPlace();
    if (firstAtZero && plan_.start != 0) {
        // The disc holds an earlier session whose file system is read from sector 0: the new
        // one takes its place only once it is written whole.
        startChunk_ = std::make_unique<Chunk>();
        std::copy_n(chunk.data.get(), Chunk::kBytes, startChunk_->data.get());
        startChunk_->bytes = chunk.bytes;
    } else if (firstAtZero && !writeAtSectorZero(chunk)) {
        return fail();
    }
    if (!writeWithRetries(chunk))
        return fail();
    keepStartAnchor(chunk);
    ++chunks_;
    if (chunks_ == 3 || (chunks_ > 3 && (chunks_ - 3) % 6 == 0))
        device_.commands().readBufferCapacity();
    next_ += static_cast<std::uint32_t>(chunk.bytes / 2048);
    return true;
}

bool DiscTarget::growsInPlace() const {
    return !plan_.imageFileSource &&
           isAnyOf(plan_.kind, {media::kDvdPlusRw, media::kDvdMinusRwRestricted,
                                media::kDvdMinusRwSequential, media::kDvdRam});
}

void DiscTarget::keepStartAnchor(const Chunk& chunk) {
    if (plan_.start == 0 || !growsInPlace() || next_ != plan_.start + UdfPlan::kAnchor ||
        !isAnchorAt(chunk.data.get(), next_))
        return;
    startAnchor_.assign(chunk.data.get(), chunk.data.get() + kSectorBytes);
    const auto crcLength = static_cast<std::size_t>(startAnchor_[10] | startAnchor_[11] << 8);
    udf::finishTag(startAnchor_.data(), udf::Tag::AnchorPointer, UdfPlan::kAnchor, crcLength);
}

// The sector at 256 is replaced only where the earlier session put its own anchor; the block
// around it is read and written back whole, as the drive writes whole blocks.
bool DiscTarget::moveAnchorToStart() {
    DriveCommands& commands = device_.commands();
    std::vector<std::uint8_t> block(Chunk::kBytes);
    const auto sectors = static_cast<std::uint16_t>(Chunk::kBytes / kSectorBytes);
    if (!commands.read10(UdfPlan::kAnchor, sectors, block))
        return false;
    if (!isAnchorAt(block.data(), UdfPlan::kAnchor))
        return true;
    std::copy(startAnchor_.begin(), startAnchor_.end(), block.begin());
    for (int attempts = 1;; ++attempts) {
        const WriteOutcome outcome = writeOnce(UdfPlan::kAnchor, block);
        if (outcome.written)
            return true;
        if (!outcome.askedAgain() || attempts >= kChunkAttempts ||
            !DriveWaits(device_).pause(100ms))
            return false;
    }
}

bool DiscTarget::writeAtSectorZero(Chunk& chunk) {
    DriveCommands& commands = device_.commands();
    DriveWaits waits(device_);
    bool formatted = false;
    for (int attempts = 0;;) {
        commands.synchronizeCache(false);
        const WriteOutcome outcome = writeOnce(0, chunk.space().first(chunk.bytes));
        if (outcome.written) {
            commands.synchronizeCache(false);
            return true;
        }
        const SenseData& sense = outcome.sense;
        if (!formatted && plan_.kind == media::kDvdPlusRw && sense.asc() == kIncompatibleFormat &&
            sense.ascq() == kCannotWriteIncompatible) {
            // An unformatted DVD+RW: formatted once, then the write is tried again at once.
            formatted = true;
            if (commands.formatUnit(format_list::kFormatCode, format_list::kDvdPlusRw)) {
                if (!waits.waitThenPollDiscInformation())
                    return false;
                ++attempts;
                continue;
            }
        }
        if (outcome.askedAgain()) {
            if (waits.pause(200ms) && ++attempts < kNotReadyAttempts)
                continue;
        } else if (sense.asc() == 0 || sense.asc() == kReset) {
            if ((sense.asc() != kReset || waits.pause(1000ms)) && waits.pause(200ms) &&
                ++attempts < kResetAttempts)
                continue;
        }
        return false;
    }
}

bool DiscTarget::WriteOutcome::askedAgain() const {
    return busy || sense.asc() == kNotReady;
}

DiscTarget::WriteOutcome DiscTarget::writeOnce(std::uint32_t sector, std::span<std::uint8_t> data) {
    DriveCommands& commands = device_.commands();
    // The sense read must be this write's: a program's call on another thread (a speed asked
    // while the burn waits for the drive) may else send a command of its own in between.
    const std::lock_guard guard(commands.mutex());
    WriteOutcome outcome;
    outcome.written =
        commands.write10(sector, static_cast<std::uint16_t>(data.size() / kSectorBytes), data);
    if (!outcome.written) {
        outcome.busy = device_.targetBusy();
        outcome.sense = device_.lastSense();
    }
    return outcome;
}

bool DiscTarget::writeWithRetries(Chunk& chunk) {
    for (int attempts = 1;; ++attempts) {
        const WriteOutcome outcome = writeOnce(next_, chunk.space().first(chunk.bytes));
        if (outcome.written)
            return true;
        if (!outcome.askedAgain() || attempts >= kChunkAttempts ||
            !DriveWaits(device_).pause(100ms))
            return false;
    }
}

// A write that failed for good ends the burn; the closing that follows must not replace its
// cause.
bool DiscTarget::fail() {
    failed_ = true;
    device_.freezeDeviceError();
    device_.clock().sleepFor(100ms);
    return false;
}

void DiscTarget::streamStopped() {
    stopped_ = true;
    device_.freezeDeviceError();
}

bool DiscTarget::close() {
    // Only a session written whole takes over the disc's start: until then ISO 9660 and UDF
    // readers keep finding the earlier session.
    bool anchored = true;
    if (!failed_ && !stopped_) {
        if (startChunk_)
            anchored = writeAtSectorZero(*startChunk_);
        if (anchored && !startAnchor_.empty())
            anchored = moveAnchorToStart();
        if (!anchored)
            device_.freezeDeviceError();
    }
    ClosingPlan closing;
    closing.kind = plan_.kind;
    closing.sessions = sessions_;
    closing.testWrite = plan_.testWrite;
    closing.burnProof = plan_.burnProof;
    closing.finalize = plan_.finalize;
    const bool closed = DiscClosing::close(device_, closing);
    return anchored && closed;
}

} // namespace dw
