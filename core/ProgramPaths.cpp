/*
 * Fills in a program's paths. Data files go in the user's data location under the program name;
 * resources come from share/vorkan2 in the install tree, or from the build folder.
 */
#include "ProgramPaths.h"

#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

QString ResolveResourceFolder(const QString& executableFolder) {
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/vorkan2"));
    return QFileInfo(installed).isDir() ? installed : QDir::cleanPath(executableFolder);
}

void SetProgramPaths(AppState& state, const QString& executableFolder) {
    const QString name = ProgramName(state.program);
    state.AppTitle = ProgramTitle(state.program);
    state.DataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + name;
    state.ResourceFolder = ResolveResourceFolder(executableFolder);
    state.SettingsFile = state.DataFolder + u'/' + name + QStringLiteral(".dat");
    // Only the main program has help, recent backups and a disc log; the other program leaves
    // those paths as they were.
    if (state.program == Program::Main) {
        state.HelpFile = state.ResourceFolder + QStringLiteral("/help/Contents.htm");
        state.RecentBackupFile = state.DataFolder + QStringLiteral("/RecentBackup.dat");
        state.DiscLogFile = state.DataFolder + QStringLiteral("/DiscLog.dat");
    }
    // Permissions are set only when this call made the folder; an existing folder keeps its own.
    if (!QFileInfo(state.DataFolder).isDir() && QDir().mkpath(state.DataFolder))
        QFile::setPermissions(state.DataFolder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace core
