#pragma once
// The device settings and recorders until the drives subsystem brings them. Without its
// reader no drive is configured: DeviceLetters stays empty, the caption is that of a
// settings file without devices, and every recorder check fails at once and in silence,
// as it does with no drive configured. The device settings dialog says plainly that it is
// not available yet when the user asks for it; the program's own check at start-up opens
// it without asking anyone, so there it says nothing and start-up goes on.

#include "core/shell/DriveServices.h"

namespace core {

class AppState;
class MessagePrompt;

class UnavailableDrives final : public DriveServices {
public:
    UnavailableDrives(AppState& state, MessagePrompt& prompt) : state_(state), prompt_(prompt) {}

    void doReadDvcData() override;
    QString DeviceCaption() const override;
    bool CheckDrivesForDiscType(int discType) override;
    void showDeviceDialog(DeviceDialogCause cause) override;
    // No drive is ever selected in the engine without the drives subsystem.
    void unlockMedium() override {}

private:
    AppState& state_;
    MessagePrompt& prompt_;
};

} // namespace core
