/*
 * Saves and loads a verify report as UTF-8 text, one row per line, with three tab-separated cells:
 * file name, result and source path. escapeCell and unescapeCell let tabs, line breaks and
 * backslashes inside a cell survive the round trip. write goes through QSaveFile, so the target is
 * replaced only when every row was written and the commit succeeds.
 */
#include "core/verify/VerifyReportFile.h"

#include <QFile>
#include <QSaveFile>

namespace core {

QString VerifyReportFile::escapeCell(const QString& cell) {
    QString escaped;
    escaped.reserve(cell.size());
    // A backslash is doubled so that it cannot be read back as the start of an escape. Example:
    // C:\x becomes C:\\x, and a real tab becomes the two characters \t.
    for (QChar c : cell) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString VerifyReportFile::unescapeCell(QStringView cell) {
    QString text;
    text.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        // A lone trailing backslash has nothing after it to decode, so it is kept as it is.
        if (c != u'\\' || i + 1 == cell.size()) {
            text += c;
            continue;
        }
        switch (cell[++i].unicode()) {
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'n':
            text += u'\n';
            break;
        default: // "\\", and anything we never write, taken as it stands
            text += cell[i];
        }
    }
    return text;
}

bool VerifyReportFile::write(const QString& path, const VerifyReportGrid& grid) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Row 0 is skipped; only rows 1 to rows() - 1 are written.
    for (int row = 1; row < grid.rows(); ++row) {
        const VerifyReportRow& line = grid.row(row);
        const QString text = escapeCell(line.fileName) + u'\t' + escapeCell(line.result) + u'\t' +
                             escapeCell(line.sourcePath) + u'\n';
        const QByteArray bytes = text.toUtf8();
        // A short write abandons the QSaveFile, leaving any existing file at path untouched.
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

std::optional<std::vector<VerifyReportRow>> VerifyReportFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<VerifyReportRow> rows;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        // Only the newline is chopped; escapeCell writes carriage returns as \r, so none should
        // remain in the line.
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        VerifyReportRow row;
        int column = 0;
        // Cells beyond the third are ignored, and missing cells leave their fields empty. An empty
        // line still yields one row with every field empty.
        for (QStringView cell : QStringView(line).split(u'\t')) {
            if (column == 0)
                row.fileName = unescapeCell(cell);
            else if (column == 1)
                row.result = unescapeCell(cell);
            else if (column == 2)
                row.sourcePath = unescapeCell(cell);
            ++column;
        }
        rows.push_back(std::move(row));
    }
    // A read error anywhere discards all the rows read so far.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return rows;
}

} // namespace core
