/*
 * Runs an erase on its own thread: run detects the disc kind, sets speed and write parameters,
 * then blanks, formats a DVD+RW (adding a zero-overwrite pass on a full erase) or overwrites or
 * formats a DVD-RAM. The outcome goes to the completion callback under callbackLock_, and state_
 * returns to idle only after it. reported_ tells an erase still to report from one whose thread
 * only awaits joining.
 */
#include "engine/burn/DiscEraser.h"

#include "engine/burn/DriveWaits.h"
#include "engine/burn/FormatLists.h"
#include "engine/device/DriveDevice.h"
#include "engine/device/MediaCode.h"
#include "engine/device/MmcCommands.h"

#include <chrono>
#include <vector>

namespace dw {

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kBlockSectors = 32;
constexpr std::uint32_t kDvdPlusRwBlocks = 71'000;
constexpr int kBlockAttempts = 5000;
constexpr std::uint32_t kDvdRamQuickBlocks = 128; // the first 8 MiB

} // namespace

// The thread uses device_, so it must end before this object does.
DiscEraser::~DiscEraser() {
    join();
}

void DiscEraser::start(bool quick, CompletionCallback done) {
    join();
    device_.commands().settings().eraseQuick = quick ? 1 : 0;
    state_ = kErasing;
    // Cleared before the thread starts, so busy is true from here until the callback.
    reported_ = false;
    thread_.start([this, quick, done] { run(quick, done); });
}

bool DiscEraser::busy() const {
    // Asked from the erase's own callback.
    if (thread_.isCurrent())
        return true;
    // Once reported_ is set, just before the callback, the erase counts as done though its thread
    // may still be resetting the state.
    return !reported_.load() && thread_.joinable();
}

bool DiscEraser::reap() {
    if (busy())
        return false;
    join();
    return true;
}

void DiscEraser::join() {
    thread_.join();
}

void DiscEraser::run(bool quick, CompletionCallback done) {
    DriveCommands& commands = device_.commands();
    const std::uint8_t kind = device_.detectMediaType();
    commands.setCdSpeed(commands.settings().readSpeed, commands.settings().writeSpeed);
    device_.setWriteParameters(0, 0, 0, kind);

    bool failed = false;
    // A quick erase formats DVD+RW without the overwrite pass; a full one adds it.
    if (kind == media::kDvdPlusRw)
        failed = formatDvdPlusRw(!quick);
    else if (kind == media::kDvdRam)
        failed = quick ? clearDvdRamStart() : formatDvdRam();
    else
        failed = blank(quick); // a disc that cannot be blanked fails here
    // The commands that follow a failure (none so far) must not replace its cause.
    if (failed)
        device_.freezeDeviceError();

    {
        // reported_ is set under the lock, which is held through the whole callback.
        std::lock_guard lock(callbackLock_);
        reported_ = true;
        if (done != nullptr)
            done(failed ? 1 : 0, 0);
    }
    state_ = kIdle;
}

bool DiscEraser::blank(bool quick) {
    if (!device_.commands().blank(quick))
        return true;
    // Blanking fails when the command is refused or the drive never becomes ready after it.
    return !DriveWaits(device_).waitThenPollDiscInformation();
}

bool DiscEraser::formatDvdPlusRw(bool overwrite) {
    DriveCommands& commands = device_.commands();
    if (!commands.formatUnit(format_list::kFormatCode, format_list::kDvdPlusRw))
        return true;
    if (!DriveWaits(device_).waitThenPollDiscInformation())
        return true;
    if (overwrite)
        return overwriteDvdPlusRw();
    commands.synchronizeCache(false);
    commands.closeTrackSession(false, mmc::kCloseDvdPlusRw, 0, 0, 0);
    return false;
}

// Zeros over the whole formatted area, block after block; a block the drive keeps refusing ends
// the pass.
bool DiscEraser::overwriteDvdPlusRw() {
    state_ = kOverwriting;
    DriveCommands& commands = device_.commands();
    std::vector<std::uint8_t> zeros(std::size_t{kBlockSectors} * 2048, 0);
    bool failed = false;
    // 71,000 blocks of 32 sectors cover sectors 0 to 2,271,999; each block is tried up to 5,000
    // times with 750 ms pauses, about an hour, before the pass fails.
    for (std::uint32_t block = 0; block < kDvdPlusRwBlocks && !failed; ++block) {
        for (int attempts = 1;; ++attempts) {
            if (commands.write10(block * kBlockSectors, kBlockSectors, zeros))
                break;
            if (attempts >= kBlockAttempts || !DriveWaits(device_).pause(750ms)) {
                failed = true;
                device_.freezeDeviceError();
                break;
            }
        }
    }
    commands.synchronizeCache(false);
    return failed;
}

bool DiscEraser::clearDvdRamStart() {
    DriveCommands& commands = device_.commands();
    std::vector<std::uint8_t> zeros(std::size_t{kBlockSectors} * 2048, 0);
    bool failed = false;
    // 128 blocks of 32 sectors of 2048 bytes make 8 MiB; the first refused write ends the pass
    // with no retry.
    for (std::uint32_t block = 0; block < kDvdRamQuickBlocks; ++block) {
        if (!commands.write10(block * kBlockSectors, kBlockSectors, zeros)) {
            failed = true;
            device_.freezeDeviceError();
            break;
        }
    }
    commands.synchronizeCache(false);
    return failed;
}

bool DiscEraser::formatDvdRam() {
    DriveCommands& commands = device_.commands();
    if (!commands.formatUnit(format_list::kFormatCode, format_list::kDvdRamFull))
        return true;
    // The full DVD-RAM format is waited for on TEST UNIT READY instead of the disc information.
    return !DriveWaits(device_).waitThenPoll([&] { return commands.testUnitReady(); });
}

} // namespace dw
