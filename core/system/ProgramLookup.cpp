/*
 * Looks up an executable only in the absolute entries of PATH, and drops relative and empty
 * entries.
 */
#include "ProgramLookup.h"

#include <QDir>
#include <QStandardPaths>

namespace core {

QString findProgramOnPath(const QString& name) {
    QStringList folders;
    const QStringList entries = qEnvironmentVariable("PATH").split(QDir::listSeparator());
    for (const QString& entry : entries)
        if (entry.startsWith(u'/'))
            folders.append(entry);
    // findExecutable given no folders would search the system PATH, so it returns "" instead.
    if (folders.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, folders);
}

} // namespace core
