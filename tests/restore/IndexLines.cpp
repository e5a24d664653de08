/*
 * Builds backup index texts line by line: the constructor writes the header line, and folder,
 * file, entries and split append entry lines through line, each joining its fields with TABs. text
 * and fill pass the collected lines on, as CR LF text or into an IndexTable. Each builder returns
 * the same object, so calls chain in the order the lines must appear.
 */
#include "IndexLines.h"

#include <algorithm>

namespace restoretest {

namespace {

QString number(std::int64_t value) {
    return QString::number(value);
}

// "1" for a name at the top level, "2" below it; a folder's trailing "\" is not counted, so
// "Photos\" gives "1" and "Photos\a.jpg" gives "2".
QString flagOf(const QString& name) {
    return name.count(u'\\') > (name.endsWith(u'\\') ? 1 : 0) ? QStringLiteral("2")
                                                              : QStringLiteral("1");
}

} // namespace

IndexLines::IndexLines(const Header& header) {
    line({QStringLiteral("VORKAN2.0"), header.jobName, number(header.files), number(header.bytes),
          QStringLiteral("0"), header.time, number(header.splitFiles), number(header.pieces),
          number(header.entries), header.discs});
}

IndexLines& IndexLines::line(const QStringList& fields) {
    lines_.append(fields.join(u'\t'));
    return *this;
}

IndexLines& IndexLines::folder(const QString& name, int disc) {
    return line({flagOf(name), name, QString(), QStringLiteral("0"), QStringLiteral("1"), kStamp,
                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), number(disc)});
}

IndexLines& IndexLines::file(const QString& name, std::int64_t size, int disc,
                             const QString& origin, const QString& modified) {
    return line({flagOf(name), name, origin, number(size), QStringLiteral("2"), modified,
                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), number(disc)});
}

IndexLines& IndexLines::entries(const QStringList& names) {
    for (const QString& name : names) {
        if (name.endsWith(u'\\'))
            folder(name);
        else
            file(name, 1);
    }
    return *this;
}

IndexLines& IndexLines::split(const QString& name, std::int64_t size,
                              const std::vector<int>& pieceDiscs) {
    // pieceDiscs must hold at least one disc, since front and back read its ends.
    const int first = pieceDiscs.front();
    const int last = pieceDiscs.back();
    line({flagOf(name), name, QString(), number(size), QStringLiteral("3"), kStamp,
          number(static_cast<std::int64_t>(pieceDiscs.size())), number(first), number(last),
          number(first)});
    // The last part of the name without its trailing "\": "Photos\big.iso\" gives "big.iso".
    const QString leaf = name.chopped(1).mid(name.chopped(1).lastIndexOf(u'\\') + 1);
    // Each piece gets size / count bytes: 3000 over discs {1, 2} gives "big.iso.001" with bytes 1
    // to 1500 on disc 1 and "big.iso.002" with bytes 1501 to 3000 on disc 2.
    const std::int64_t piece = size / static_cast<std::int64_t>(pieceDiscs.size());
    for (std::size_t k = 0; k < pieceDiscs.size(); ++k) {
        const std::int64_t start = static_cast<std::int64_t>(k) * piece + 1;
        line({QStringLiteral("2"),
              name + leaf + QStringLiteral(".%1").arg(k + 1, 3, 10, QLatin1Char('0')), QString(),
              number(piece), QStringLiteral("4"), kStamp, number(k + 1), number(start),
              number(start + piece - 1), number(pieceDiscs[k])});
    }
    return *this;
}

std::string IndexLines::text() const {
    std::string text;
    for (const QString& line : lines_)
        text += line.toStdString() + "\r\n";
    return text;
}

restore::IndexTable IndexLines::table() const {
    restore::IndexTable table;
    fill(table);
    return table;
}

void IndexLines::fill(restore::IndexTable& table) const {
    // Clearing first means a refilled table holds none of an earlier fill's lines.
    table.clear();
    for (const QString& text : lines_)
        table.appendLine(text);
}

} // namespace restoretest
