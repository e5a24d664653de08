/*
 * Implements the main window's drive services by forwarding each call, with the references taken
 * at construction, to the device settings functions, the drive check, the dialog runner, or the
 * engine owned by the recorders.
 */
#include "drives/DeviceServices.h"

#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "drives/DeviceDialogRunner.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/Engine.h"
#include "drives/RecorderCheck.h"
#include "drives/Recorders.h"

namespace drives {

void DeviceServices::readDeviceSettings() {
    drives::readDeviceSettings(context_, recorderSets_);
}

QString DeviceServices::deviceCaption() const {
    return deviceCaptionOf(context_.devices().deviceMode, recorderSets_.inUse);
}

bool DeviceServices::checkDrivesForDiscType(int discType) {
    return drives::checkDrivesForDiscType(gate_, recorderSets_, recorders_, prompt_, busy_,
                                          discType);
}

void DeviceServices::showDeviceDialog(core::DeviceDialogCause) {
    dialog_.runDeviceDialog();
}

void DeviceServices::unlockMedium() {
    recorders_.engine().unlockMedium();
}

} // namespace drives
