/*
 * Derives which restore tree commands are enabled from the tree's counts and the find text.
 */
#include "restore/RestoreButtons.h"

#include "restore/RestoreFind.h"
#include "restore/RestoreTree.h"

namespace restore {

RestoreButtonStates restoreButtonsFor(const RestoreTree& tree, const FindState& find) {
    const bool hasRows = tree.hasRows();
    // Expand and collapse share one state: both need rows nested below the top level.
    const bool nested = tree.maxOutlineLevel > 0 && hasRows;
    return {tree.treeRowCount > tree.totals.checkedRowCount,
            tree.totals.checkedRowCount > 0,
            nested,
            nested,
            hasRows,
            !find.findString.isEmpty()};
}

} // namespace restore
