#include "restore/RestoreSelection.h"

#include "restore/IndexContentCheck.h"
#include "restore/IndexTextParser.h"
#include "restore/RestoreTree.h"

#include <algorithm>
#include <limits>

namespace restore {

namespace {

using State = RestoreCheckState;

// The state a sibling scan compares with: "none" when row r was neither checked nor
// unchecked, which no row's state equals.
enum class NewState { None, Checked, Unchecked, Partly };

bool sameState(State state, NewState n) {
    return (n == NewState::Checked && state == State::Checked) ||
           (n == NewState::Unchecked && state == State::Unchecked) ||
           (n == NewState::Partly && state == State::Partly);
}

State toState(NewState n) {
    switch (n) {
    case NewState::Checked:
        return State::Checked;
    case NewState::Unchecked:
        return State::Unchecked;
    default:
        return State::Partly;
    }
}

void check(RestoreTree& tree, int r) {
    tree.row(r).check = State::Checked;
    ++tree.totals.checkedRowCount;
    addToSelectionTotals(tree, r, true);
}

void uncheck(RestoreTree& tree, int r) {
    if (tree.row(r).check == State::Checked)
        --tree.totals.checkedRowCount;
    tree.row(r).check = State::Unchecked;
    addToSelectionTotals(tree, r, false);
}

// The rows below folder r: those that follow it while they name it as their parent or
// lie deeper than it.
int setRowsBelow(RestoreTree& tree, int r, NewState n) {
    const int level = tree.row(r).level;
    int i = r + 1;
    for (; i <= tree.rowCount() && (tree.row(i).parent == r || tree.row(i).level > level); ++i) {
        const State state = tree.row(i).check;
        if (n == NewState::Checked && state != State::Checked)
            check(tree, i);
        else if (n == NewState::Unchecked && state != State::Unchecked)
            uncheck(tree, i);
    }
    return i - 1;
}

// Whether a row of the same level as c, scanning from c in one direction until a row of
// a lower level, has a state other than n.
bool siblingDiffers(const RestoreTree& tree, int c, int direction, NewState n) {
    const int level = tree.row(c).level;
    for (int i = c + direction; i >= 1 && i <= tree.rowCount(); i += direction) {
        const RestoreTreeRow& row = tree.row(i);
        if (row.level < level)
            return false;
        if (row.level == level && !sameState(row.check, n))
            return true;
    }
    return false;
}

} // namespace

// The load bounds every size and the number of lines, and a tree never holds more rows with a
// size than its index had lines (piece rows included): the selected bytes stay exact.
static_assert(kMaxIndexedSize <= std::numeric_limits<std::int64_t>::max() / kMaxIndexLines);

void addToSelectionTotals(RestoreTree& tree, int r, bool add) {
    const RestoreTreeRow& row = tree.row(r);
    if (!row.hasSize())
        return;
    tree.totals.selectedFileCount += add ? 1 : -1;
    tree.totals.selectedBytes += add ? row.size : -row.size;
}

ChangedRows checkBoxClicked(RestoreTree& tree, int r, RestoreCheckState offered) {
    if (r < 1 || r > tree.rowCount())
        return {};
    RestoreTreeRow& row = tree.row(r);
    const bool wasPartly = row.check == State::Partly;
    State now = offered;
    if (!wasPartly) {
        // Only a partly box offers three-state values; from a two-state box they are the
        // plain click they stand for.
        now = offered == State::GreyChecked ? State::Checked
              : offered == State::Checked   ? State::Checked
                                            : State::Unchecked;
        if (now == row.check)
            return {};
    } else if (offered == State::Checked || offered == State::GreyChecked) {
        now = State::Checked;
    } else {
        // The partly row was not counted, and the propagation counts it as leaving the
        // checked state: count it first so the totals stay as they were.
        ++tree.totals.checkedRowCount;
        addToSelectionTotals(tree, r, true);
        now = State::Unchecked;
    }
    row.check = now;
    return propagateRestoreCheck(tree, r);
}

ChangedRows propagateRestoreCheck(RestoreTree& tree, int r) {
    NewState n = NewState::None;
    const State state = tree.row(r).check;
    if (state == State::Checked) {
        ++tree.totals.checkedRowCount;
        addToSelectionTotals(tree, r, true);
        n = NewState::Checked;
    } else if (state == State::Unchecked) {
        --tree.totals.checkedRowCount;
        addToSelectionTotals(tree, r, false);
        n = NewState::Unchecked;
    }
    ChangedRows changed{r, r};
    if (tree.row(r).ownRow > 0)
        changed.last = setRowsBelow(tree, r, n);

    for (int c = r; tree.row(c).level > 0;) {
        if (siblingDiffers(tree, c, -1, n) ||
            (n != NewState::Partly && siblingDiffers(tree, c, +1, n)))
            n = NewState::Partly;
        c = tree.row(c).parent;
        if (c < 1 || c > tree.rowCount())
            break;
        const bool parentChecked = tree.row(c).check == State::Checked;
        if (n != NewState::Checked && parentChecked) {
            --tree.totals.checkedRowCount;
            addToSelectionTotals(tree, c, false);
        } else if (n == NewState::Checked && !parentChecked) {
            ++tree.totals.checkedRowCount;
            addToSelectionTotals(tree, c, true);
        }
        tree.row(c).check = toState(n);
        changed.first = std::min(changed.first, c);
    }
    return changed;
}

void selectAllRestoreItems(RestoreTree& tree) {
    for (int i = 1; i <= tree.rowCount(); ++i) {
        if (tree.row(i).check != State::Checked)
            check(tree, i);
    }
}

void invertRestoreSelection(RestoreTree& tree) {
    for (int i = 1; i <= tree.rowCount(); ++i) {
        switch (tree.row(i).check) {
        case State::Checked:
            uncheck(tree, i);
            break;
        case State::Unchecked:
            check(tree, i);
            break;
        default:
            break;
        }
    }
}

} // namespace restore
