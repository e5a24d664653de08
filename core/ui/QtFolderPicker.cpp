#include "QtFolderPicker.h"

#include <QFileDialog>

namespace core {

QString QtFolderPicker::BrowseForFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(owner_, title, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace core
