#include "job/ui/QtFileDialogs.h"

#include "core/MessagePrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace job::ui {

QtFileDialogs::QtFileDialogs(QWidget* parent, core::MessagePrompt& prompt)
    : parent_(parent), prompt_(prompt) {}

QString QtFileDialogs::chooseFile(const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogMode::Save;
    QString proposed = request.fileName;
    for (;;) {
        QFileDialog dialog(parent_, request.title, request.startFolder, request.filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString path = QDir::cleanPath(dialog.selectedFiles().constFirst());
        if (!save)
            return path;
        // Replacing a job file without a word could lose it: asked like a new file is.
        const bool exists = QFileInfo::exists(path);
        const QString question =
            exists ? QStringLiteral("\nThis file already exists.\nDo you want to replace it?")
                   : QStringLiteral("\nThis file does not exist.\nCreate the file?");
        const core::MessageAnswer answer =
            prompt_.ask({path + question, request.title, core::MessageButtons::YesNo,
                         core::MessageIcon::Exclamation, exists ? 2 : 1});
        if (answer == core::MessageAnswer::Yes)
            return path;
        proposed = path;
    }
}

} // namespace job::ui
