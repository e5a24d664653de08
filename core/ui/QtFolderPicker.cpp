#include "QtFolderPicker.h"

#include <QDir>
#include <QFileDialog>

namespace core {

QString QtFolderPicker::browseForFolder(const QString& title) {
    // In the home folder, whatever folder the program was started in.
    return QFileDialog::getExistingDirectory(owner_, title, QDir::homePath(),
                                             QFileDialog::ShowDirsOnly);
}

} // namespace core
