/*
 * Derives each job button's enabled state from the row count and the current row alone.
 */
#include "job/JobButtonStates.h"

namespace job {

JobButtonStates jobButtonStatesFor(int items, int currentRow) {
    JobButtonStates states;
    const bool any = items > 0;
    states.deleteItem = any;
    states.rename = any;
    states.clearAll = any;
    states.saveJob = any;
    states.moveUp = any && currentRow > 0;
    // With 3 rows, move down is enabled for rows 0 and 1 only; a current row of -1 enables neither
    // move.
    states.moveDown = any && currentRow >= 0 && currentRow < items - 1;
    states.estimate = any;
    states.randomize = items >= 2;
    return states;
}

} // namespace job
