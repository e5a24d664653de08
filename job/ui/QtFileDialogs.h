#pragma once
// The job-file and play-list dialogs as Qt file dialogs. Saving asks before an existing
// file is replaced (No is the default, and shows the dialog again), and adds no extension
// to a typed name.

#include "job/FileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace core {
class MessagePrompt;
}

namespace job::ui {

class QtFileDialogs final : public FileDialogs {
public:
    QtFileDialogs(QWidget* parent, core::MessagePrompt& prompt);

    QString chooseFile(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> parent_;
    core::MessagePrompt& prompt_;
};

} // namespace job::ui
