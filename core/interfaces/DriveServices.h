#pragma once
// The device settings and the recorders as the main window uses them: reading the
// device settings, the device caption, the check that the configured recorders can write
// a disc type, the device settings dialog and unlocking the selected drive's tray. The
// drives subsystem implements them.

#include <QString>

namespace core {

// Why the device settings dialog opens: a user command, or the program's own check at
// start-up that found no usable recorder.
enum class DeviceDialogCause { UserCommand, NoRecorderAtStart };

class DriveServices {
public:
    virtual ~DriveServices() = default;

    // Reads section Devices into the device settings and the recorders in use.
    virtual void readDeviceSettings() = 0;
    // The device mode and the configured drives, as the start page shows them.
    virtual QString deviceCaption() const = 0;
    // discType: 0 CD, 1 DVD, 2 DVD+R DL. May show one message.
    virtual bool checkDrivesForDiscType(int discType) = 0;
    // The device settings dialog, modal.
    virtual void showDeviceDialog(DeviceDialogCause cause) = 0;
    // Lets the tray of the engine's selected drive be opened; the result is not examined.
    virtual void unlockMedium() = 0;
};

} // namespace core
