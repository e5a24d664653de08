#pragma once
// The check boxes of the restore tree kept consistent: a folder is checked when every
// row directly below it is, unchecked when none is, partly otherwise; checking or
// unchecking a folder sets every row below it. The selection totals stay exact after
// every command. The commands change rows only; the page tells the views.

#include "restore/RestoreTreeRow.h"

namespace restore {

class RestoreTree;

// The check handler after the user clicked the box of row r and the tree control
// offered `offered` (a two-state value, or after a click on a partly box one of the
// three-state values). An offer that is no click (the state the row already has) is
// ignored. Returns the first and last rows whose boxes may have changed.
struct ChangedRows {
    int first = 0;
    int last = 0; // 0: none
};
ChangedRows checkBoxClicked(RestoreTree& tree, int r, RestoreCheckState offered);

// Counts row r's new state and carries it to the rows below it and to its parents.
ChangedRows propagateRestoreCheck(RestoreTree& tree, int r);

// Adds a row with a size text to the selected files and bytes, or removes it.
void addToSelectionTotals(RestoreTree& tree, int r, bool add);

// Every row checked.
void selectAllRestoreItems(RestoreTree& tree);

// Checked rows unchecked and unchecked rows checked; partly rows stay partly.
void invertRestoreSelection(RestoreTree& tree);

} // namespace restore
