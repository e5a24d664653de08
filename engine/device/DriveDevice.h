#pragma once
// The engine's device object: the device table and the selected recorder, the drive commands,
// disc identification and capabilities, and the device's pending error. It has one public
// operation per device export, named after the export and answering as the export does (byte
// and word arguments use their low 8 or 16 bits; byte and word results define only those), so
// each export only forwards. The burn pipeline and the erase build on the command operations
// and the error-state operations at the end.
//
// After construction, call initializeAspi(0, nullptr) once, as the engine object does when
// the library is loaded.

#include "engine/device/CommandExecutor.h"
#include "engine/device/CommandLog.h"
#include "engine/device/DeviceEnvironment.h"
#include "engine/device/DeviceTable.h"
#include "engine/device/DiscIdentification.h"
#include "engine/device/DriveCapabilities.h"
#include "engine/device/DriveCommands.h"
#include "engine/device/DriveWaitStop.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace dw {

class DriveDevice {
public:
    explicit DriveDevice(DeviceEnvironment environment = DeviceEnvironment::ofProcess());
    ~DriveDevice();
    DriveDevice(const DriveDevice&) = delete;
    DriveDevice& operator=(const DriveDevice&) = delete;

    // The defaults the engine object sets when it attaches the device: buffer-underrun
    // protection on, test write, power calibration and finalizing off, both speeds at the
    // maximum, and no device addressed until the recorders are listed.
    void setDefaults();

    // --- recorders ---
    // Lists the recorders afresh (the letter map's drives, or with useAspi the ASPI layer,
    // which cannot be loaded here); 1 when a drive was opened. No device is selected after it.
    int initializeAspi(int useAspi, const char* aspiLibrary);
    int getDeviceCount() const;
    // The entry text; null when index is not below the count.
    const char* getDeviceName(int index) const;
    int selectDevice(int index);
    // Selects the first entry with exactly this (upper-case) letter; 0, the selection kept,
    // when the table is empty, the letter is 0 or no entry has it.
    int selectDeviceByLetter(int driveLetter);

    // --- drive control ---
    int deviceCan(int code); // 72, 73 open and close the command log; 77 arms the quirk
    int deviceIsBurner() const;
    int testUnitReady();
    int lockMedium();
    int unlockMedium();
    int unlockDrive(); // a readiness test; always 1
    int loadMedium();
    int ejectMedium();
    int getDeviceMaxReadSpeed();
    int getDeviceMaxWriteSpeed();
    int getMaxWriteSpeed();
    int getReadSpeed();
    int getWriteSpeed();
    int setDeviceSpeed(int readSpeed, int writeSpeed);
    int getDeviceBufferSize() const;
    int getDeviceBufferPosition() const;

    // --- disc information ---
    int discIs();
    int erasable();
    int writable();
    int sessionsOnDisc();
    int getTotalBlocksOnDisc();
    int getFreeBlocksOnDisc();

    // --- write options the device keeps (flags: any non-zero value is 1) ---
    int setTestWrite(int on);
    int getTestWrite() const;
    int setBurnProof(int on);
    int getBurnProof() const;
    int setPerformOpc(int on);
    int getPerformOpc() const;
    int setFinalizeDisc(int on);
    int getFinalizeDisc() const;

    // --- the device's pending error ---
    // ASC x 256 + ASCQ of the last failed command, taken and cleared.
    int takeDeviceError();
    // At the start of each burn, image build and erase, before the first drive command: the
    // device error is cleared and no longer frozen.
    void resetErrorState();
    // At the first failure that ends an operation (a write failed for good, an abort): the
    // closing commands that follow cannot overwrite the cause.
    void freezeDeviceError();
    bool deviceErrorFrozen() const;
    // Keeps the message of a taken error for the caller until the next one replaces it.
    const char* keepErrorMessage(std::string message);

    // --- for the burn pipeline, the erase and the session import ---
    DriveCommands& commands() { return commands_; }
    int setWriteParameters(int testWrite, int burnProof, int multiSession, std::uint8_t mediaCode);
    std::uint8_t detectMediaType();
    std::uint32_t readVolumeSize();
    std::uint8_t lastTrackInLastSession();
    std::uint32_t formatCapacity();
    int readCapabilities();
    const DriveCapabilities& capabilities() const { return capabilities_; }
    SenseData lastSense() const { return executor_.sense(); }
    bool targetBusy() const { return executor_.targetBusy(); }
    char selectedLetter() const;
    // INQUIRY vendor (8 characters) and product (16) of the selected device.
    const std::string& selectedVendor() const { return vendor_; }
    const std::string& selectedProduct() const { return product_; }
    base::Clock& clock() { return *environment_.clock; }
    // Ends the waits of the running burn or erase early (an abort, the engine going away).
    DriveWaitStop& waitStop() { return waitStop_; }

private:
    int selectEntry(std::size_t index);
    void forgetSelection();

    DeviceEnvironment environment_;
    CommandLog log_;
    CommandExecutor executor_;
    DeviceTable table_;
    DriveCommands commands_;
    DriveCapabilities capabilities_;
    DiscIdentification disc_;
    DriveWaitStop waitStop_;
    DeviceAddress selectedAddress_{127, 127, 127};
    char selectedLetter_ = 127;
    std::string vendor_;
    std::string product_;
    std::string errorMessage_;
};

} // namespace dw
