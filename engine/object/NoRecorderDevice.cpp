#include "engine/object/NoRecorderDevice.h"

namespace dw {

namespace {

constexpr int kEraseRunning = 2;
constexpr int kEraseIdle = 0;

} // namespace

NoRecorderDevice::~NoRecorderDevice() {
    stopThreads();
}

void NoRecorderDevice::setDefaults() {
    testWrite_ = false;
    burnProof_ = true;
    performOpc_ = false;
    finalize_ = false;
    readSpeed_ = 0;
    writeSpeed_ = 0;
}

int NoRecorderDevice::enumerateDrives(bool /*useAspi*/, const char* /*aspiLibrary*/) {
    // No pass-through drive opens, and there is no ASPI layer to load on this system.
    return 0;
}

const char* NoRecorderDevice::deviceName(int /*index*/) const {
    return nullptr;
}

int NoRecorderDevice::selectDrive(int /*index*/) {
    return 0;
}

int NoRecorderDevice::selectDriveByLetter(int /*letter*/) {
    return 0;
}

int NoRecorderDevice::queryDeviceCan(int /*code*/) const {
    return 0;
}

int NoRecorderDevice::setDeviceSpeed(int readSpeed, int writeSpeed) {
    readSpeed_ = static_cast<std::uint16_t>(readSpeed);
    writeSpeed_ = static_cast<std::uint16_t>(writeSpeed);
    return 0; // SET CD SPEED reaches no drive
}

int NoRecorderDevice::eraseDisc(bool /*quick*/, CompletionCallback done) {
    // Asked from its own completion callback: that erase has not ended, and its thread cannot
    // join itself.
    if (eraseThread_.get_id() == std::this_thread::get_id())
        return 0;
    stopThreads(); // an earlier erase is joined, never left running unowned
    eraseState_ = kEraseRunning;
    eraseThread_ = std::thread([this, done] {
        {
            // Without a drive the first command of the erase fails.
            std::lock_guard lock(eraseLock_);
            if (done != nullptr)
                done(1, 0);
        }
        eraseState_ = kEraseIdle;
    });
    return 1;
}

const char* NoRecorderDevice::keepErrorText(std::string text) {
    errorText_ = std::move(text);
    return errorText_.c_str();
}

void NoRecorderDevice::stopThreads() {
    if (eraseThread_.joinable())
        eraseThread_.join();
}

} // namespace dw
