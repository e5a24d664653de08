#include "core/ui/QtExportFilePicker.h"

#include <QFileDialog>

namespace core {

QString QtExportFilePicker::askExportFileName() {
    QFileDialog dialog(owner_, QStringLiteral("Export to Text File"), QString(),
                       QStringLiteral("Text File(*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the filter's, so that the next export lists it.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Qt's own dialog asks before replacing the file with that extension; a desktop's dialog
    // would ask about the name as typed and replace the other in silence.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace core
