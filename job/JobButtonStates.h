#pragma once
// Which job buttons and context-menu items the contents enable.

namespace job {

struct JobButtonStates {
    bool deleteItem = false;
    bool rename = false;
    bool clearAll = false;
    bool saveJob = false;
    bool moveUp = false;
    bool moveDown = false;
    bool estimate = false;
    bool randomize = false; // the context menu's shuffle: at least two items

    bool operator==(const JobButtonStates&) const = default;
};

// The rule of the job buttons for `items` rows and the current row (-1: none).
JobButtonStates jobButtonStatesFor(int items, int currentRow);

} // namespace job
