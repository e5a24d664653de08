/*
 * Fills the context's ProgramPaths from the program kind and the executable's folder. Writable
 * files go under the per-user data location and read-only resources come from an install tree or
 * the build tree.
 */
#include "ProgramPaths.h"

#include "core/program/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

QString resolveResourceFolder(const QString& executableFolder) {
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/vorkan2"));
    // For an executable in prefix/bin this checks prefix/share/<folder>. cleanPath removes the
    // "..", and a missing folder falls back to the executable's own.
    return QFileInfo(installed).isDir() ? installed : QDir::cleanPath(executableFolder);
}

void setProgramPaths(ProgramContext& context, const QString& executableFolder) {
    const Program program = context.program();
    const QString name = programName(program);
    ProgramPaths paths;
    paths.appTitle = programTitle(program);
    paths.dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + name;
    paths.resourceFolder = resolveResourceFolder(executableFolder);
    paths.settingsFile = paths.dataFolder + u'/' + name + QStringLiteral(".dat");
    if (program == Program::Main) {
        paths.helpFile = paths.resourceFolder + QStringLiteral("/help/Contents.htm");
        paths.recentBackupFile = paths.dataFolder + QStringLiteral("/RecentBackup.dat");
        paths.discLogFile = paths.dataFolder + QStringLiteral("/DiscLog.dat");
    }
    // Owner-only permissions are set only when the folder was missing and was just created, so an
    // existing folder keeps its mode.
    if (!QFileInfo(paths.dataFolder).isDir() && QDir().mkpath(paths.dataFolder))
        QFile::setPermissions(paths.dataFolder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    context.setPaths(std::move(paths));
}

} // namespace core
