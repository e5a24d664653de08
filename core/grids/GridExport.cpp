/*
 * Writes the rows of a TextGrid that are not hidden as UTF-8 text, one line per row ending in
 * CRLF. Each line holds the non-empty cells of the visible columns, separated by tabs. The output
 * goes through QSaveFile in chunks of about 1 MiB, and the file is committed only if every write
 * succeeded.
 */
#include "core/grids/GridExport.h"

#include "core/grids/TextGrid.h"

#include <QSaveFile>

#include <algorithm>

namespace core {

namespace {

// Turning tabs and line breaks into spaces keeps each cell in one field and each row on one line.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace

QString GridExport::line(const TextGrid& grid, int row) {
    QString result;
    bool first = true;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (grid.column(column).hidden)
            continue;
        const QString text = grid.text(row, column);
        // Empty cells are skipped, not left as empty fields, so cells "a", "" and "b" give "a\tb".
        if (text.isEmpty())
            continue;
        if (!first)
            result += u'\t';
        result += oneLine(text);
        first = false;
    }
    return result;
}

bool GridExport::write(const TextGrid& grid, int firstRow, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray chunk;
    const auto flush = [&] {
        if (file.write(chunk) != chunk.size())
            return false;
        chunk.clear();
        return true;
    };
    for (int row = std::max(firstRow, 0); row < grid.rows(); ++row) {
        if (grid.isRowHidden(row))
            continue;
        chunk += line(grid, row).toUtf8();
        chunk += "\r\n";
        // A failed flush stops the loop. The final check then takes the file's error text and
        // cancels the save, so the file at `path` is left as it was.
        if (chunk.size() >= (1 << 20) && !flush())
            break;
    }
    if (file.error() == QFileDevice::NoError && flush() && file.commit())
        return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace core
