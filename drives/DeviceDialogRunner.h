#pragma once
// Shows the device settings dialog modally, a new one each time; the windows implement it.

namespace drives {

class DeviceDialogRunner {
public:
    virtual ~DeviceDialogRunner() = default;
    virtual void runDeviceDialog() = 0;
};

} // namespace drives
