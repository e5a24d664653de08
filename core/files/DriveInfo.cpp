/*
 * Each answer begins by walking up to the nearest existing entry, so a target folder not yet
 * created still resolves; statvfs then gives the free bytes, a climb over stat device numbers
 * gives the mount point, and the text joins both.
 */
#include "DriveInfo.h"

#include "core/texts/SizeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace core {

namespace {

// The nearest existing folder or file at or above a native path; "" for anything else.
QString nearestExisting(const QString& path) {
    if (!path.startsWith(u'/'))
        return {};
    QString existing = QDir::cleanPath(path);
    // The climb stops at "/", which always exists; for "/media/usb/new/dir" with only "/media/usb"
    // present the result is "/media/usb".
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/"))
        existing = QFileInfo(existing).path();
    return existing;
}

} // namespace

std::int64_t driveFreeSpace(const QString& path) {
    const QString existing = nearestExisting(path);
    if (existing.isEmpty())
        return 0;
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(existing).constData(), &fs) != 0)
        return 0;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

QString mountPointOf(const QString& path) {
    QString current = nearestExisting(path);
    struct stat st {};
    if (current.isEmpty() || ::stat(QFile::encodeName(current).constData(), &st) != 0)
        return {};
    // Climb while the parent folder lies on the same device.
    while (current != QStringLiteral("/")) {
        const QString parent = QFileInfo(current).path();
        struct stat up {};
        // A failed stat or another device number ends the climb: for "/home/u" with /home on its
        // own file system, "/" differs, so "/home" is returned.
        if (::stat(QFile::encodeName(parent).constData(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        current = parent;
    }
    return current;
}

QString freeSpaceInDriveText(const QString& path) {
    const std::int64_t free = driveFreeSpace(path);
    if (free <= 0)
        return {};
    return QStringLiteral("Free space in drive ") + mountPointOf(path) + QStringLiteral("  ") +
           formatByteSize(true, free);
}

} // namespace core
