#include "job/PlayList.h"

#include <QFile>
#include <QStringDecoder>

namespace job {

namespace {

constexpr qint64 kMaxPlayListBytes = qint64(64) << 20; // far beyond 10,000 paths

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<QStringList> LoadListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPlayListBytes)
        return std::nullopt;
    QString text = decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.size() > kPlayListMaxLines)
        return std::nullopt;
    for (const QString& line : lines) {
        if (line.contains(u'\t'))
            return std::nullopt;
    }
    return lines;
}

QString PlayListEntryPath(const QString& line, const QString& playListFolder) {
    const QString entry = line.trimmed();
    if (entry.isEmpty() || entry.startsWith(u'#'))
        return {};
    if (entry.startsWith(u'/'))
        return entry;
    if (playListFolder.endsWith(u'/'))
        return playListFolder + entry;
    return playListFolder + u'/' + entry;
}

} // namespace job
