#pragma once
// The device settings and recorders as the main window uses them, over the program's engine.

#include "core/interfaces/DriveServices.h"

namespace core {
class BusyPointer;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace drives {

class DeviceDialogRunner;
class Recorders;

class DeviceServices final : public core::DriveServices {
public:
    // context: the device settings are read into it. gate: the drive check's message waits
    // while a modal dialog is open. recorderSets: the recorders in use and those scanned.
    DeviceServices(core::ProgramContext& context, const core::UiGate& gate,
                   core::RecorderSets& recorderSets, Recorders& recorders,
                   core::MessagePrompt& prompt, core::BusyPointer* busy, DeviceDialogRunner& dialog)
        : context_(context), gate_(gate), recorderSets_(recorderSets), recorders_(recorders),
          prompt_(prompt), busy_(busy), dialog_(dialog) {}

    void readDeviceSettings() override;
    QString deviceCaption() const override;
    bool checkDrivesForDiscType(int discType) override;
    // The dialog opens alike for the user's command and for the start-up check.
    void showDeviceDialog(core::DeviceDialogCause cause) override;
    void unlockMedium() override;

private:
    core::ProgramContext& context_;
    const core::UiGate& gate_;
    core::RecorderSets& recorderSets_;
    Recorders& recorders_;
    core::MessagePrompt& prompt_;
    core::BusyPointer* busy_;
    DeviceDialogRunner& dialog_;
};

} // namespace drives
