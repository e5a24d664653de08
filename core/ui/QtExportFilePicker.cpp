#include "core/ui/QtExportFilePicker.h"

#include <QFileDialog>

namespace core {

QString QtExportFilePicker::askExportFileName() {
    // The save dialog asks before an existing file is replaced.
    return QFileDialog::getSaveFileName(owner_, QStringLiteral("Export to Text File"), QString(),
                                        QStringLiteral("Text File(*.txt)"));
}

} // namespace core
