#pragma once
// Find in the restore tree by item name: the search from the find dialog always starts
// at the first row, Find Next goes on after the last match. Only the name column is
// compared, as a substring, upper-cased on both sides unless case matters; an empty
// text matches every row.

#include <QString>

namespace restore {

class RestoreTree;

struct FindState {
    QString findString;    // the last successful search text, as typed (trimmed); "" after a miss
    int findRow = 0;       // the row of the last match; 0 none
    int findMatchCase = 0; // 1: the last successful search compared with case
};

// The dialog's search (findText): the first matching row from row 1, which the state
// remembers; 0 when none matches, and the state is cleared.
int firstTreeMatch(const RestoreTree& tree, FindState& state, const QString& text, int matchCase);

// Find Next: the next matching row after the last match (from the top again when the
// tree has fewer rows than that); 0 when none follows, and the next search starts at
// the top.
int nextTreeMatch(const RestoreTree& tree, FindState& state);

} // namespace restore
