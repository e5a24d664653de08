/*
 * Moves a file aside under the first free name built from its path and a stamp, returning that
 * name or an empty string.
 */
#include "core/files/SetAside.h"

#include <QFile>
#include <QFileInfo>

namespace core {

QString renameAside(const QString& path, const QString& stamp) {
    const QString stem = path + QStringLiteral(".damaged-") + stamp;
    QString target = stem;
    // A broken link counts as taken, since exists() follows links and would miss it. The names
    // tried are stem, stem-1, stem-2 and so on.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = stem + u'-' + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace core
