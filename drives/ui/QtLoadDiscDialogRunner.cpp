/*
 * Opens a modal load-disc dialog over the main window for the given controller and returns when it
 * closes.
 */
#include "drives/ui/QtLoadDiscDialogRunner.h"

#include "drives/ui/LoadDiscDialog.h"

namespace drives::ui {

void QtLoadDiscDialogRunner::runLoadDiscDialog(LoadDiscController& controller) {
    LoadDiscDialog dialog(controller, resourceFolder_, &window_);
    dialog.exec();
}

} // namespace drives::ui
