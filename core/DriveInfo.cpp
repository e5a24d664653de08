/*
 * GetVolumeInfo answers drive paths through the installed disc host, and DriveFreeSpace asks
 * statvfs about native absolute paths.
 */
#include "DriveInfo.h"

#include "core/DriveLetterPath.h"
#include "core/HelperHosts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace core {

bool GetVolumeInfo(const QString& path, QString& label, QString& fileSystem) {
    label.clear();
    fileSystem.clear();
    const auto drive = DriveLetterPath::parse(path);
    if (!drive)
        return false;
    const auto volume = helperHosts().discs->volumeInfo(drive->letter);
    if (!volume)
        return false;
    label = volume->label;
    fileSystem = volume->fileSystem;
    return true;
}

std::int64_t DriveFreeSpace(const QString& path) {
    // Only absolute native paths are measured, so a drive path such as "X:\a" gives 0.
    if (path.isEmpty() || DriveLetterPath::parse(path) || !path.startsWith(u'/'))
        return 0;
    QString existing = QDir::cleanPath(path);
    // Climbs to the nearest existing folder, e.g. /home/u/new/a becomes /home/u when neither new
    // nor a exists yet, and stops at the root.
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/"))
        existing = QFileInfo(existing).path();
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(existing).constData(), &fs) != 0)
        return 0;
    // The blocks free to unprivileged users, times the fragment size.
    return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

} // namespace core
