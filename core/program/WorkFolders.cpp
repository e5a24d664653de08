/*
 * Chooses and makes the folders a run writes its work files in: setWorkFolder tries the private
 * cache folder from getTempFolder, falls back through ensureTempFolder to the data folder's TEMP
 * or to the data folder itself, adds the trailing "/", then makes TMP and LOG under the data
 * folder.
 */
#include "WorkFolders.h"

#include "core/program/ProgramContext.h"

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
    // lstat looks at the path itself, so a link standing in its place fails the check instead of
    // being followed; a folder owned by another effective user fails too.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Group or other permission bits are cleared by resetting the mode to 0700; when that chmod
    // fails the folder is not used.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString getTempFolder(Program program) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString parent = cache + u'/' + programName(program);
    const QString work = parent + QStringLiteral("/work");
    if (!QDir().mkpath(parent))
        return {};
    ::mkdir(QFile::encodeName(work).constData(), 0700);
    return isPrivateFolder(work) ? work + u'/' : QString();
}

void ensureTempFolder(ProgramContext& context) {
    if (isFolder(context.tempFolder()))
        return;
    context.setTempFolder(context.dataFolder() + QStringLiteral("/TEMP"));
    if (context.program() == Program::Main)
        QDir().mkdir(context.tempFolder());
    if (!isFolder(context.tempFolder()))
        context.setTempFolder(context.dataFolder());
}

void ensureWorkFolders(const ProgramContext& context) {
    QDir().mkdir(context.dataFolder() + QStringLiteral("/TMP"));
    QDir().mkdir(context.dataFolder() + QStringLiteral("/LOG"));
}

void setWorkFolder(ProgramContext& context) {
    context.setTempFolder(getTempFolder(context.program()));
    ensureTempFolder(context);
    // getTempFolder already ends its path in "/", but the fallbacks that ensureTempFolder sets do
    // not.
    if (!context.tempFolder().endsWith(u'/'))
        context.setTempFolder(context.tempFolder() + u'/');
    ensureWorkFolders(context);
}

QString createDummyFile(const ProgramContext& context) {
    const QString folder = context.dataFolder() + QStringLiteral("/TMP");
    QDir().mkdir(folder);
    const QString path = folder + QStringLiteral("/Dummy");
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The descriptor is closed at once, so the file is only created or emptied, never written; the
    // path is returned whether or not the open succeeded.
    if (fd >= 0)
        ::close(fd);
    return path;
}

} // namespace core
