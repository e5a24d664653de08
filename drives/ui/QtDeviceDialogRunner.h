#pragma once
// The device settings dialog as the program opens it: a new dialog over the main window for
// each opening, showing what is stored now.

#include "drives/DeviceDialogModel.h"
#include "drives/DeviceDialogRunner.h"

#include <QString>

class QWidget;

namespace drives::ui {

class QtDeviceDialogRunner final : public DeviceDialogRunner {
public:
    QtDeviceDialogRunner(const DeviceDialogServices& services, QWidget& window,
                         QString resourceFolder)
        : services_(services), window_(window), resourceFolder_(std::move(resourceFolder)) {}

    void runDeviceDialog() override;

private:
    DeviceDialogServices services_;
    QWidget& window_;
    QString resourceFolder_;
};

} // namespace drives::ui
