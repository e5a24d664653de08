#pragma once
// The load-disc dialog as the program opens it: a new dialog over the main window for each
// prompt.

#include "drives/LoadDiscPrompt.h"

#include <QString>

class QWidget;

namespace drives::ui {

class QtLoadDiscDialogRunner final : public LoadDiscDialogRunner {
public:
    QtLoadDiscDialogRunner(QWidget& window, QString resourceFolder)
        : window_(window), resourceFolder_(std::move(resourceFolder)) {}

    void runLoadDiscDialog(LoadDiscController& controller) override;

private:
    QWidget& window_;
    QString resourceFolder_;
};

} // namespace drives::ui
