#include "FileHelpers.h"

#include "core/files/DiscAccess.h"
#include "core/files/DriveLetterPath.h"
#include "core/program/ProgramWide.h"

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

std::optional<DiscEntry> discEntry(const DriveLetterPath& path) {
    return machineDiscs().entry(path.letter, path.pathOnDisc);
}

bool nameTaken(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace

bool FileExists(const QString& path) {
    if (const auto disc = DriveLetterPath::parse(path))
        return discEntry(*disc).has_value();
    return statOf(path).has_value();
}

bool FolderExists(const QString& path) {
    return FileExists(path);
}

bool IsExistingDirectory(const QString& path) {
    if (DriveLetterPath::parse(path))
        return false;
    const auto st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

bool IsAbsoluteExistingDirectory(const QString& path) {
    return path.startsWith(u'/') && IsExistingDirectory(path);
}

void DeleteFile(const QString& path) {
    if (DriveLetterPath::parse(path) || !FileExists(path))
        return;
    const QByteArray name = *native(path); // FileExists refused a path holding a NUL
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(name.constData());
}

bool RenameFile(const QString& oldPath, const QString& newPath) {
    if (DriveLetterPath::parse(oldPath) || DriveLetterPath::parse(newPath) || oldPath.isEmpty() ||
        newPath.isEmpty())
        return false;
    const auto fromName = native(oldPath);
    const auto toName = native(newPath);
    if (!fromName || !toName)
        return false;
    const QByteArray& from = *fromName;
    const QByteArray& to = *toName;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the atomic form: check, then rename.
    return !nameTaken(to) && ::rename(from.constData(), to.constData()) == 0;
}

void MakeFolder(const QString& path) {
    if (DriveLetterPath::parse(path))
        return;
    QString folder = path;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const auto name = native(folder);
    if (name && !FolderExists(folder) && !folder.isEmpty())
        ::mkdir(name->constData(), 0777);
}

std::int64_t FileSize64(const QString& path) {
    if (const auto disc = DriveLetterPath::parse(path)) {
        const auto entry = discEntry(*disc);
        return entry && !entry->isFolder ? entry->size : -1;
    }
    const auto st = statOf(path);
    return st && !S_ISDIR(st->st_mode) ? static_cast<std::int64_t>(st->st_size) : -1;
}

bool IsNotFolder(const QString& path) {
    if (const auto disc = DriveLetterPath::parse(path)) {
        const auto entry = discEntry(*disc);
        return entry && !entry->isFolder;
    }
    const auto st = statOf(path);
    return st && !S_ISDIR(st->st_mode);
}

bool IsSystemFile(const QString& path) {
    return !FileExists(path);
}

void ClearReadOnlyAttribute(const QString& path) {
    if (DriveLetterPath::parse(path))
        return;
    const auto st = statOf(path);
    if (st && (st->st_mode & S_IWUSR) == 0)
        ::chmod(native(path)->constData(), (st->st_mode & 07777) | S_IWUSR);
}

} // namespace core
