/*
 * Drive services with no drives behind them. Reading device data resets the devices and clears the
 * letters. The caption is fixed, and every recorder check fails. The dialog shows a message only
 * when the user asks for it.
 */
#include "core/shell/UnavailableDrives.h"

#include "core/AppState.h"
#include "core/shell/NotAvailable.h"

namespace core {

void UnavailableDrives::doReadDvcData() {
    state_.Devices = DeviceSettings{};
    state_.DeviceLetters.clear();
}

QString UnavailableDrives::DeviceCaption() const {
    return QStringLiteral("Single-drive");
}

bool UnavailableDrives::CheckDrivesForDiscType(int) {
    return false; // no drive configured
}

void UnavailableDrives::showDeviceDialog(DeviceDialogCause cause) {
    if (cause == DeviceDialogCause::UserCommand)
        TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("The device settings dialog"));
}

} // namespace core
