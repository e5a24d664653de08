#pragma once
// Which of the restore page's tree commands can run (updateRestoreButtons); the popup
// menu copies the states of its items from them.

namespace restore {

class RestoreTree;
struct FindState;

struct RestoreButtonStates {
    bool selectAll = false; // some row is not checked
    bool invert = false;    // some row is checked
    bool expand = false;    // folders nest and the tree has rows
    bool collapse = false;
    bool find = false;     // the tree has rows
    bool findNext = false; // a search has found something

    bool operator==(const RestoreButtonStates&) const = default;
};

RestoreButtonStates restoreButtonsFor(const RestoreTree& tree, const FindState& find);

} // namespace restore
