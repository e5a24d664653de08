#pragma once
// The device settings and recorders as the main window uses them, over the program's engine.

#include "core/shell/DriveServices.h"

namespace core {
class AppState;
class BusyPointer;
class MessagePrompt;
} // namespace core

namespace drives {

class DeviceDialogRunner;
class Recorders;

class DeviceServices final : public core::DriveServices {
public:
    DeviceServices(core::AppState& state, Recorders& recorders, core::MessagePrompt& prompt,
                   core::BusyPointer* busy, DeviceDialogRunner& dialog)
        : state_(state), recorders_(recorders), prompt_(prompt), busy_(busy), dialog_(dialog) {}

    void doReadDvcData() override;
    QString DeviceCaption() const override;
    bool CheckDrivesForDiscType(int discType) override;
    // The dialog opens alike for the user's command and for the start-up check.
    void showDeviceDialog(core::DeviceDialogCause cause) override;
    void unlockMedium() override;

private:
    core::AppState& state_;
    Recorders& recorders_;
    core::MessagePrompt& prompt_;
    core::BusyPointer* busy_;
    DeviceDialogRunner& dialog_;
};

} // namespace drives
