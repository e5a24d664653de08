#pragma once
// Grid files as someone could craft them by hand, to show what the grid reader refuses: a
// header of any kind and column count, followed by one row text repeated.

#include <QByteArray>
#include <QString>

namespace testsupport {

// rowText is one row's JSON, e.g. "{}" or "{\"cells\":[\"1\"]}"; an empty firstRow leaves
// the repeated rows alone.
inline QByteArray craftedGridFile(const QString& kind, int columns, const QByteArray& rowText,
                                  int rows, const QByteArray& firstRow = QByteArray()) {
    QByteArray text = "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"" + kind.toUtf8() +
                      "\",\"columns\":" + QByteArray::number(columns) + ",\"rows\":[";
    text.reserve(text.size() + firstRow.size() + qsizetype(rows) * (rowText.size() + 1) + 2);
    text += firstRow;
    for (int row = 0; row < rows; ++row) {
        if (row > 0 || !firstRow.isEmpty())
            text += ',';
        text += rowText;
    }
    return text + "]}";
}

} // namespace testsupport
