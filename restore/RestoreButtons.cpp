#include "restore/RestoreButtons.h"

#include "restore/RestoreFind.h"
#include "restore/RestoreTree.h"

namespace restore {

RestoreButtonStates RestoreButtonsFor(const RestoreTree& tree, const FindState& find) {
    const bool hasRows = tree.hasRows();
    const bool nested = tree.MaxOutlineLevel > 0 && hasRows;
    return {tree.TreeRowCount > tree.totals.CheckedRowCount,
            tree.totals.CheckedRowCount > 0,
            nested,
            nested,
            hasRows,
            !find.FindString.isEmpty()};
}

} // namespace restore
