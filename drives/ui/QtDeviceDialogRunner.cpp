/*
 * Opens a modal device dialog over the main window, with a model built anew on each call.
 */
#include "drives/ui/QtDeviceDialogRunner.h"

#include "drives/ui/DeviceDialog.h"

namespace drives::ui {

void QtDeviceDialogRunner::runDeviceDialog() {
    DeviceDialogModel model(services_);
    DeviceDialog dialog(model, resourceFolder_, &window_);
    dialog.exec();
}

} // namespace drives::ui
