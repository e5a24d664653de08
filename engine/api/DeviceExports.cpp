// Exports answered by the device object: recorders, drive control, disc information, the
// device-side write options and erasing.

#include "engine/api/ArgumentKinds.h"
#include "engine/api/EngineInstance.h"
#include "engine/include/discwright.h"

using dw::api::asFlag;
using dw::api::lowByte;
using dw::api::lowWord;

namespace {

auto& device() {
    return dw::api::engine().device();
}

} // namespace

extern "C" {

int32_t do_InitializeASPI(int32_t useAspi, const char* aspiLibrary, int32_t, int32_t) {
    return device().enumerateDrives(asFlag(useAspi), aspiLibrary);
}

int32_t do_GetDeviceCount(void) {
    return lowByte(device().deviceCount());
}

const char* do_GetDeviceName(int32_t index) {
    return device().deviceName(lowByte(index));
}

int32_t do_SelectDevice(int32_t index) {
    return device().selectDrive(lowByte(index));
}

int32_t do_SelectDeviceByLetter(int32_t driveLetter) {
    return device().selectDriveByLetter(lowByte(driveLetter));
}

int32_t do_DeviceCan(int32_t code) {
    return device().queryDeviceCan(lowByte(code));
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
    return lowWord(device().deviceMaxReadSpeed());
}

int32_t do_GetDeviceMaxWriteSpeed(void) {
    return lowWord(device().deviceMaxWriteSpeed());
}

int32_t do_GetMaxWriteSpeed(void) {
    return lowWord(device().maxWriteSpeed());
}

int32_t do_GetReadSpeed(void) {
    return lowWord(device().readSpeed());
}

int32_t do_GetWriteSpeed(void) {
    return lowWord(device().writeSpeed());
}

int32_t do_SetDeviceSpeed(int32_t readSpeed, int32_t writeSpeed) {
    return device().setDeviceSpeed(lowWord(readSpeed), lowWord(writeSpeed));
}

int32_t do_GetDeviceBufferSize(void) {
    return device().deviceBufferSize();
}

int32_t do_GetDeviceBufferPosition(void) {
    return device().deviceBufferPosition();
}

int32_t do_DiscIs(void) {
    return lowByte(device().discIs());
}

int32_t do_Erasable(void) {
    return device().erasable();
}

int32_t do_Writable(void) {
    return device().writable();
}

int32_t do_SessionsOnDisc(void) {
    return lowByte(device().sessionsOnDisc());
}

int32_t do_GetTotalBlocksOnDisc(void) {
    return device().totalBlocksOnDisc();
}

int32_t do_GetFreeBlocksOnDisc(void) {
    return device().freeBlocksOnDisc();
}

int32_t do_SetTestWrite(int32_t on) {
    return device().setTestWrite(asFlag(on));
}

int32_t do_GetTestWrite(void) {
    return device().testWrite();
}

int32_t do_SetBurnProof(int32_t on) {
    return device().setBurnProof(asFlag(on));
}

int32_t do_GetBurnProof(void) {
    return device().burnProof();
}

int32_t do_SetPerformOPC(int32_t on) {
    return device().setPerformOpc(asFlag(on));
}

int32_t do_GetPerformOPC(void) {
    return device().performOpc();
}

int32_t do_SetFinalizeDisc(int32_t on) {
    return device().setFinalize(asFlag(on));
}

int32_t do_GetFinalizeDisc(void) {
    return device().finalize();
}

int32_t do_EraseDisc(int32_t quick, CompletionCallback done) {
    return device().eraseDisc(asFlag(quick), done);
}

} // extern "C"
