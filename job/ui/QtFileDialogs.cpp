/*
 * Shows a Qt open or save dialog and returns the cleaned chosen path, or an empty string on
 * cancel.
 */
#include "job/ui/QtFileDialogs.h"

#include "core/system/MessagePrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace job::ui {

QtFileDialogs::QtFileDialogs(QWidget* parent, core::MessagePrompt& prompt)
    : parent_(parent), prompt_(prompt) {}

QString QtFileDialogs::chooseFile(const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogMode::Save;
    QString proposed = request.fileName;
    // A save only ends with a path that is new or that the user agreed to replace. Answering No
    // loops back to the dialog.
    for (;;) {
        QFileDialog dialog(parent_, request.title, request.startFolder, request.filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Qt's own overwrite question is turned off because the prompt below asks instead.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString path = QDir::cleanPath(dialog.selectedFiles().constFirst());
        if (!save)
            return path;
        // A new file is what a save dialog is for; replacing a job file without a word
        // could lose it.
        if (!QFileInfo::exists(path))
            return path;
        const core::MessageAnswer answer = prompt_.ask(
            {path + QStringLiteral("\nThis file already exists.\nDo you want to replace it?"),
             request.title, core::MessageButtons::YesNo, core::MessageIcon::Exclamation, 2});
        if (answer == core::MessageAnswer::Yes)
            return path;
        // The dialog shown again starts from the name just chosen.
        proposed = path;
    }
}

} // namespace job::ui
