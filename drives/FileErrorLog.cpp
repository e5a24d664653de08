/*
 * Reads the engine's file-error log from a byte offset and keeps the text after the first tab of
 * each line, so a path logged twice gives one set entry.
 */
#include "drives/FileErrorLog.h"

#include <QFile>
#include <QFileInfo>

namespace drives {

qint64 fileErrorLogLength(const QString& path) {
    const QFileInfo log(path);
    return log.isFile() ? log.size() : 0;
}

std::optional<std::set<std::string>> readFileErrorLog(const QString& path, qint64 from) {
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly) || (from > 0 && !log.seek(from)))
        return std::nullopt;
    std::set<std::string> sources;
    while (!log.atEnd()) {
        QByteArray line = log.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const qsizetype tab = line.indexOf('\t');
        // A line with no tab, or nothing after it, adds no path.
        if (tab >= 0 && tab + 1 < line.size())
            sources.insert(line.mid(tab + 1).toStdString());
    }
    if (log.error() != QFileDevice::NoError)
        return std::nullopt;
    return sources;
}

} // namespace drives
