#include "drives/DeviceServices.h"

#include "core/AppState.h"
#include "drives/DeviceDialogRunner.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/Engine.h"
#include "drives/RecorderCheck.h"
#include "drives/Recorders.h"

namespace drives {

void DeviceServices::doReadDvcData() {
    drives::doReadDvcData(state_);
}

QString DeviceServices::DeviceCaption() const {
    return DeviceCaptionOf(state_.context.devices().dvcType, state_.recorders.inUse);
}

bool DeviceServices::CheckDrivesForDiscType(int discType) {
    return drives::CheckDrivesForDiscType(state_, recorders_, prompt_, busy_, discType);
}

void DeviceServices::showDeviceDialog(core::DeviceDialogCause) {
    dialog_.runDeviceDialog();
}

void DeviceServices::unlockMedium() {
    recorders_.engine().unlockMedium();
}

} // namespace drives
