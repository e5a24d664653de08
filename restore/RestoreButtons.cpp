#include "restore/RestoreButtons.h"

#include "restore/RestoreFind.h"
#include "restore/RestoreTree.h"

namespace restore {

RestoreButtonStates restoreButtonsFor(const RestoreTree& tree, const FindState& find) {
    const bool hasRows = tree.hasRows();
    const bool nested = tree.MaxOutlineLevel > 0 && hasRows;
    return {tree.TreeRowCount > tree.totals.checkedRowCount,
            tree.totals.checkedRowCount > 0,
            nested,
            nested,
            hasRows,
            !find.FindString.isEmpty()};
}

} // namespace restore
