#pragma once
// The tick rules of the item selector: how many items of the file list are ticked, and
// what that makes of "A&dd" and the three-state "Select &ALL" box. The selector feeds it
// the user's clicks; its own changes to the list raise no tick events.

#include <vector>

namespace job {

class TickableItemList;

// The "Select &ALL" box, with its values: unchecked, checked, grey.
enum class SelectAllState { Unchecked = 0, Checked = 1, Grey = 2 };

struct SelectorButtons {
    bool add = false;
    SelectAllState selectAll = SelectAllState::Unchecked;
    bool selectAllEnabled = false;

    bool operator==(const SelectorButtons&) const = default;
};

class SelectorTicks {
public:
    explicit SelectorTicks(TickableItemList& list) : list_(list) {}

    // Another folder is shown: its items are fresh, nothing is ticked.
    void folderChanged();
    // The folder's items were listed (they arrive after the change).
    void itemsListed();
    // The user ticked or unticked an item. With two or more items selected, every selected
    // item that can be ticked takes the same state.
    void tickChanged(int item, bool ticked, const std::vector<int>& selected);
    // The user clicked "Select &ALL" into this state.
    void selectAllClicked(SelectAllState state);
    // A view was chosen: every ticked item is unticked.
    void viewChosen();
    // After an Add: the ticked items that can still be ticked are counted again.
    void recount();

    int tickedCount() const { return ticked_; }
    const SelectorButtons& buttons() const { return buttons_; }

private:
    SelectAllState stateFromCount() const;

    TickableItemList& list_;
    int ticked_ = 0;
    SelectorButtons buttons_;
};

} // namespace job
