#include "restore/RestoreFind.h"

#include "restore/RestoreTree.h"

#include <QByteArray>

#include <algorithm>

namespace restore {

namespace {

// The text a row's name is compared with.
QString searchText(const QString& text, int matchCase) {
    return matchCase == 0 ? text.toUpper() : text;
}

bool isAscii(QByteArrayView bytes) {
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// An ASCII name holds an ASCII text exactly where its bytes hold the text's bytes, and its
// upper case is that of its letters a to z.
bool asciiNameHolds(QByteArrayView name, QByteArrayView search, int matchCase, QByteArray& upper) {
    if (matchCase != 0)
        return name.contains(search);
    upper.resize(name.size());
    std::transform(name.begin(), name.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return QByteArrayView(upper).contains(search);
}

int firstMatchFrom(const RestoreTree& tree, int first, const QString& search, int matchCase) {
    const bool asciiSearch =
        std::all_of(search.begin(), search.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray searchBytes = asciiSearch ? search.toLatin1() : QByteArray();
    // One text for every row's name, and its upper case made in its place.
    QString name;
    QByteArray upper;
    for (int r = first; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (asciiSearch && isAscii(row.nameBytes())) {
            if (asciiNameHolds(row.nameBytes(), searchBytes, matchCase, upper))
                return r;
            continue;
        }
        row.readName(name);
        if (matchCase == 0)
            name = std::move(name).toUpper();
        if (name.contains(search))
            return r;
    }
    return 0;
}

} // namespace

int firstTreeMatch(const RestoreTree& tree, FindState& state, const QString& text, int matchCase) {
    state = {};
    const int r = firstMatchFrom(tree, 1, searchText(text, matchCase), matchCase);
    if (r > 0)
        state = {text, r, matchCase};
    return r;
}

int nextTreeMatch(const RestoreTree& tree, FindState& state) {
    if (state.findRow > tree.rowCount())
        state.findRow = 0;
    const int r =
        firstMatchFrom(tree, state.findRow + 1, searchText(state.findString, state.findMatchCase),
                       state.findMatchCase);
    state.findRow = r;
    return r;
}

} // namespace restore
