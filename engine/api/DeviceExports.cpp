// Exports answered by the device object: recorders, drive control, disc information and the
// device-side write options. Each forwards to the device operation of the same name, which
// takes byte and word arguments by their low bits and answers as the export does. The listing
// and the selection are refused while an operation uses the selected drive.

#include "engine/api/EngineInstance.h"
#include "engine/include/discwright.h"

namespace {

// Every export here reaches the drive through the one process-wide engine, which engine() builds
// on its first call.
dw::DriveDevice& device() {
    return dw::api::engine().device();
}

} // namespace

extern "C" {

// Like the listing, this answers 0 while an operation runs, and the two trailing arguments are
// ignored. The lambda runs inside unlessOperationRuns before it returns, so capturing the
// arguments by reference never outlives them.
int32_t do_InitializeASPI(int32_t useAspi, const char* aspiLibrary, int32_t, int32_t) {
    return dw::api::unlessOperationRuns(
        0, [&] { return device().initializeAspi(useAspi, aspiLibrary); });
}

int32_t do_GetDeviceCount(void) {
    return dw::api::unlessOperationRuns(0, [] { return device().getDeviceCount(); });
}

// A refused call answers a null pointer rather than a name, so a caller has to test the pointer
// before reading it.
const char* do_GetDeviceName(int32_t index) {
    return dw::api::unlessOperationRuns(nullptr, [&] { return device().getDeviceName(index); });
}

int32_t do_SelectDevice(int32_t index) {
    return dw::api::unlessOperationRuns(0, [&] { return device().selectDevice(index); });
}

int32_t do_SelectDeviceByLetter(int32_t driveLetter) {
    return dw::api::unlessOperationRuns(0,
                                        [&] { return device().selectDeviceByLetter(driveLetter); });
}

// No export from here to the end goes through unlessOperationRuns. Capability queries, medium
// control, speeds, buffer and disc information therefore all answer while a burn uses the drive.
int32_t do_DeviceCan(int32_t code) {
    return device().deviceCan(code);
}

int32_t do_DeviceIsBurner(void) {
    return device().deviceIsBurner();
}

int32_t do_TestUnitReady(void) {
    return device().testUnitReady();
}

int32_t do_LockMedium(void) {
    return device().lockMedium();
}

int32_t do_UnlockMedium(void) {
    return device().unlockMedium();
}

int32_t do_UnlockDrive(void) {
    return device().unlockDrive();
}

int32_t do_LoadMedium(void) {
    return device().loadMedium();
}

int32_t do_EjectMedium(void) {
    return device().ejectMedium();
}

int32_t do_GetDeviceMaxReadSpeed(void) {
    return device().getDeviceMaxReadSpeed();
}

int32_t do_GetDeviceMaxWriteSpeed(void) {
    return device().getDeviceMaxWriteSpeed();
}

int32_t do_GetMaxWriteSpeed(void) {
    return device().getMaxWriteSpeed();
}

int32_t do_GetReadSpeed(void) {
    return device().getReadSpeed();
}

int32_t do_GetWriteSpeed(void) {
    return device().getWriteSpeed();
}

// The speed change is not guarded either: it reaches the drive even while an operation runs on it.
int32_t do_SetDeviceSpeed(int32_t readSpeed, int32_t writeSpeed) {
    return device().setDeviceSpeed(readSpeed, writeSpeed);
}

int32_t do_GetDeviceBufferSize(void) {
    return device().getDeviceBufferSize();
}

int32_t do_GetDeviceBufferPosition(void) {
    return device().getDeviceBufferPosition();
}

int32_t do_DiscIs(void) {
    return device().discIs();
}

int32_t do_Erasable(void) {
    return device().erasable();
}

int32_t do_Writable(void) {
    return device().writable();
}

int32_t do_SessionsOnDisc(void) {
    return device().sessionsOnDisc();
}

int32_t do_GetTotalBlocksOnDisc(void) {
    return device().getTotalBlocksOnDisc();
}

int32_t do_GetFreeBlocksOnDisc(void) {
    return device().getFreeBlocksOnDisc();
}

// Unlike the image options, the write options pass `on` on without asFlag. The device operation
// reads the argument itself.
int32_t do_SetTestWrite(int32_t on) {
    return device().setTestWrite(on);
}

int32_t do_GetTestWrite(void) {
    return device().getTestWrite();
}

int32_t do_SetBurnProof(int32_t on) {
    return device().setBurnProof(on);
}

int32_t do_GetBurnProof(void) {
    return device().getBurnProof();
}

int32_t do_SetPerformOPC(int32_t on) {
    return device().setPerformOpc(on);
}

int32_t do_GetPerformOPC(void) {
    return device().getPerformOpc();
}

int32_t do_SetFinalizeDisc(int32_t on) {
    return device().setFinalizeDisc(on);
}

int32_t do_GetFinalizeDisc(void) {
    return device().getFinalizeDisc();
}

} // extern "C"
