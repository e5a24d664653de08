/*
 * Chooses and makes the folders for temporary and work files. SetWorkFolder tries a private work
 * folder under the user's cache location first, then TEMP in the data folder, then the data folder
 * itself. It ends the choice with a slash, then makes TMP and LOG in the data folder.
 */
#include "WorkFolders.h"

#include "core/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A real directory (not a link) of this user that nobody else can enter.
bool isPrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat rejects a symlink, so the folder checked is the folder later used.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // A folder open to group or others is tightened to 0700; if chmod fails, the folder is
    // refused.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString GetTempFolder(Program program) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString parent = cache + u'/' + ProgramName(program);
    const QString work = parent + QStringLiteral("/work");
    if (!QDir().mkpath(parent))
        return {};
    ::mkdir(QFile::encodeName(work).constData(), 0700);
    return isPrivateFolder(work) ? work + u'/' : QString();
}

void EnsureTempFolder(AppState& state) {
    if (isFolder(state.TempFolder))
        return;
    state.TempFolder = state.DataFolder + QStringLiteral("/TEMP");
    // Only the main program makes TEMP; the other program uses it only when it already exists.
    if (state.program == Program::Main)
        QDir().mkdir(state.TempFolder);
    if (!isFolder(state.TempFolder))
        state.TempFolder = state.DataFolder;
}

void EnsureWorkFolders(const AppState& state) {
    QDir().mkdir(state.DataFolder + QStringLiteral("/TMP"));
    QDir().mkdir(state.DataFolder + QStringLiteral("/LOG"));
}

void SetWorkFolder(AppState& state) {
    state.TempFolder = GetTempFolder(state.program);
    EnsureTempFolder(state);
    if (!state.TempFolder.endsWith(u'/'))
        state.TempFolder += u'/';
    EnsureWorkFolders(state);
}

QString CreateDummyFile(const AppState& state) {
    const QString folder = state.DataFolder + QStringLiteral("/TMP");
    QDir().mkdir(folder);
    const QString path = folder + QStringLiteral("/Dummy");
    // O_NOFOLLOW refuses a symlink at the Dummy path, and the path is returned whether or not the
    // file was made.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return path;
}

} // namespace core
