/*
 * Finds the restore kit's installer in the program's resource folder, tests that the path names an
 * existing entry that is not a folder, and words the error line for a job whose installer is
 * missing.
 */
#include "job/InstallerFile.h"

#include "core/program/ProgramContext.h"
#include "core/program/ProgramWide.h"

#include <QDir>
#include <QFileInfo>

namespace job {

QString installerFilePath(const core::ProgramContext& context) {
    // If either the folder or the installer name is empty, the path is empty; installerFileFound
    // refuses an empty path, and missingInstallerLine words the line without one.
    if (context.resourceFolder().isEmpty() || core::kRestoreKitInstallerName.isEmpty())
        return {};
    return QDir(context.resourceFolder()).filePath(core::kRestoreKitInstallerName);
}

bool installerFileFound(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

core::EventLine missingInstallerLine(const QString& path) {
    const QString installer = path.isEmpty() ? QStringLiteral("the installer")
                                             : QStringLiteral("the installer \"") + path + u'"';
    return core::EventLine::error(QStringLiteral("Burn Mendloft Installer:  NO, ") + installer +
                                  QStringLiteral(" is missing and will not be written."));
}

} // namespace job
