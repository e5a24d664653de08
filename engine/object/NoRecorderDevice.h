#pragma once
// The device object as it answers on a computer without a recorder: the device table stays
// empty, nothing is selected, and every drive command fails. It keeps the device-side options
// (test write, buffer-underrun protection, power calibration, finalizing, speeds) for the burns,
// and runs the erase thread, which reports the failed erase through the completion callback.

#include "engine/include/discwright.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace dw {

class NoRecorderDevice {
public:
    NoRecorderDevice() = default;
    NoRecorderDevice(const NoRecorderDevice&) = delete;
    NoRecorderDevice& operator=(const NoRecorderDevice&) = delete;
    ~NoRecorderDevice();

    // Buffer-underrun protection on, the rest off, both speeds at the drive's maximum.
    void setDefaults();

    // Recorders: the listing finds none.
    int enumerateDrives(bool useAspi, const char* aspiLibrary);
    int deviceCount() const { return 0; }
    const char* deviceName(int index) const;
    int selectDrive(int index);
    int selectDriveByLetter(int letter);

    // Capabilities, drive commands and disc information of the selected device: there is none.
    int queryDeviceCan(int code) const;
    int deviceIsBurner() const { return 0; }
    int testUnitReady() { return 0; }
    int lockMedium() { return 0; }
    int unlockMedium() { return 0; }
    int unlockDrive() { return 1; } // its readiness test is not examined
    int loadMedium() { return 0; }
    int ejectMedium() { return 0; }
    int deviceMaxReadSpeed() { return 0; }
    int deviceMaxWriteSpeed() { return 0; }
    int maxWriteSpeed() { return 0; }
    int readSpeed() { return 0; }
    int writeSpeed() { return 0; }
    int setDeviceSpeed(int readSpeed, int writeSpeed);
    int deviceBufferSize() const { return 0; }
    int deviceBufferPosition() const { return 0; }
    int discIs() { return 0; }
    int erasable() { return 0; }
    int writable() { return 0; }
    int sessionsOnDisc() { return 0; }
    int totalBlocksOnDisc() { return 0; }
    int freeBlocksOnDisc() { return 0; }

    // Options kept for the burns; each setter returns the value stored.
    int setTestWrite(bool on) { return testWrite_ = on; }
    int testWrite() const { return testWrite_; }
    int setBurnProof(bool on) { return burnProof_ = on; }
    int burnProof() const { return burnProof_; }
    int setPerformOpc(bool on) { return performOpc_ = on; }
    int performOpc() const { return performOpc_; }
    int setFinalize(bool on) { return finalize_ = on; }
    int finalize() const { return finalize_; }
    std::uint16_t storedReadSpeed() const { return readSpeed_; }
    std::uint16_t storedWriteSpeed() const { return writeSpeed_; }

    // Starts the erase thread and returns 1; `done(failed, 0)` follows on that thread. An erase
    // asked for from inside that callback is refused with 0.
    int eraseDisc(bool quick, CompletionCallback done);
    int eraseState() const { return eraseState_.load(); }

    // The pending device error (no command has reached a drive, so none), taken and cleared.
    int takeDeviceError() { return 0; }

    // Keeps an error message for the caller until the next one replaces it.
    const char* keepErrorText(std::string text);

    // Joins the erase thread; called before the engine object is freed.
    void stopThreads();

private:
    bool testWrite_ = false;
    bool burnProof_ = false;
    bool performOpc_ = false;
    bool finalize_ = false;
    std::uint16_t readSpeed_ = 0;
    std::uint16_t writeSpeed_ = 0;

    std::atomic<int> eraseState_{0};
    std::mutex eraseLock_; // held while the erase completion callback runs
    std::thread eraseThread_;

    std::string errorText_;
};

} // namespace dw
