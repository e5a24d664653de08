#include "restore/RestoreFind.h"

#include "restore/RestoreTree.h"

namespace restore {

namespace {

// The text a row's name is compared with.
QString searchText(const QString& text, int matchCase) {
    return matchCase == 0 ? text.toUpper() : text;
}

int firstMatchFrom(const RestoreTree& tree, int first, const QString& search, int matchCase) {
    // One text for every row's name, and its upper case made in its place.
    QString name;
    for (int r = first; r <= tree.rowCount(); ++r) {
        tree.row(r).readName(name);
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
    if (state.FindRow > tree.rowCount())
        state.FindRow = 0;
    const int r =
        firstMatchFrom(tree, state.FindRow + 1, searchText(state.FindString, state.FindMatchCase),
                       state.FindMatchCase);
    state.FindRow = r;
    return r;
}

} // namespace restore
