#include "job/InstallerFile.h"

#include "core/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace job {

QString InstallerFilePath(const core::AppState& state) {
    if (state.ResourceFolder.isEmpty() || state.MLoft.isEmpty())
        return {};
    return QDir(state.ResourceFolder).filePath(state.MLoft);
}

bool InstallerFileFound(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

QString MissingInstallerLine(const QString& path) {
    const QString installer = path.isEmpty() ? QStringLiteral("the installer")
                                             : QStringLiteral("the installer \"") + path + u'"';
    return QStringLiteral("*Burn Mendloft Installer:  NO, ") + installer +
           QStringLiteral(" is missing and will not be written.");
}

} // namespace job
