/*
 * Wraps stat, lstat, rename, mkdir, unlink and chmod for native paths, each first encoded by
 * native(), which refuses a NUL. statOf underlies the existence, folder and size tests, so they
 * follow symbolic links; deleteFile and the rename check use lstat to see a link itself.
 */
#include "FileHelpers.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// The path as the system takes it; nothing for a path holding a NUL, which names no file
// (the system would read it only up to the NUL, as another path).
std::optional<QByteArray> native(const QString& path) {
    if (path.contains(QChar(u'\0')))
        return std::nullopt;
    return QFile::encodeName(path);
}

std::optional<struct stat> statOf(const QString& path) {
    const auto name = native(path);
    if (path.isEmpty() || !name)
        return std::nullopt;
    struct stat st {};
    if (::stat(name->constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// lstat, so a dangling link still counts as a taken name.
bool nameTaken(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace

bool fileExists(const QString& path) {
    return statOf(path).has_value();
}

bool folderExists(const QString& path) {
    return fileExists(path);
}

bool isExistingDirectory(const QString& path) {
    const auto st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

bool isAbsoluteExistingDirectory(const QString& path) {
    return path.startsWith(u'/') && isExistingDirectory(path);
}

void deleteFile(const QString& path) {
    if (!fileExists(path))
        return;
    const QByteArray name = *native(path); // fileExists refused a path holding a NUL
    struct stat st {};
    // fileExists follows links and lstat does not: a link to a folder is unlinked as a link, while
    // a dangling link fails fileExists and stays.
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(name.constData());
}

bool renameFile(const QString& oldPath, const QString& newPath) {
    if (oldPath.isEmpty() || newPath.isEmpty())
        return false;
    const auto fromName = native(oldPath);
    const auto toName = native(newPath);
    if (!fromName || !toName)
        return false;
    const QByteArray& from = *fromName;
    const QByteArray& to = *toName;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL comes from a file system that does not take RENAME_NOREPLACE and ENOSYS from a kernel
    // without renameat2; any other error, EEXIST included, is a real failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the atomic form: check, then rename.
    return !nameTaken(to) && ::rename(from.constData(), to.constData()) == 0;
}

void makeFolder(const QString& path) {
    QString folder = path;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const auto name = native(folder);
    // A path of "/" is chopped to "" and skipped; only the last level is created, so mkdir fails
    // when its parent is missing.
    if (name && !folderExists(folder) && !folder.isEmpty())
        ::mkdir(name->constData(), 0777);
}

std::int64_t fileSize64(const QString& path) {
    const auto st = statOf(path);
    return st && !S_ISDIR(st->st_mode) ? static_cast<std::int64_t>(st->st_size) : -1;
}

bool isNotFolder(const QString& path) {
    const auto st = statOf(path);
    return st && !S_ISDIR(st->st_mode);
}

bool isSystemFile(const QString& path) {
    return !fileExists(path);
}

void clearReadOnlyAttribute(const QString& path) {
    const auto st = statOf(path);
    // Masking with 07777 keeps the permission and set-id bits while adding owner write; because
    // stat follows links, a link's target is the one changed.
    if (st && (st->st_mode & S_IWUSR) == 0)
        ::chmod(native(path)->constData(), (st->st_mode & 07777) | S_IWUSR);
}

} // namespace core
