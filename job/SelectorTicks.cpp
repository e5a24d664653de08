/*
 * Keeps a count of ticked items in a tickable list and, from it, the states of the add button and
 * the select-all box. Each handler updates ticked_ step by step, while recount rebuilds it from
 * the list. stateFromCount turns the count into the box's three states.
 */
#include "job/SelectorTicks.h"

#include "job/TickableItemList.h"

namespace job {

SelectAllState SelectorTicks::stateFromCount() const {
    // Example with 4 items: 0 ticked gives Unchecked, 4 gives Checked, and 1 to 3 give Grey.
    if (ticked_ < 1)
        return SelectAllState::Unchecked;
    return ticked_ == list_.itemCount() ? SelectAllState::Checked : SelectAllState::Grey;
}

void SelectorTicks::folderChanged() {
    ticked_ = 0;
    buttons_.add = false;
    buttons_.selectAll = SelectAllState::Unchecked;
    buttons_.selectAllEnabled = list_.itemCount() >= 1;
}

void SelectorTicks::itemsListed() {
    buttons_.selectAllEnabled = list_.itemCount() >= 1;
    buttons_.selectAll = stateFromCount();
}

void SelectorTicks::tickChanged(int item, bool ticked, const std::vector<int>& selected) {
    // The item's own tick has already changed, so it is counted before the others. Example: with
    // selection {1,3,4}, ticking 1 while 3 is already ticked adds one each for 1 and 4 and leaves
    // 3.
    ticked_ += ticked ? 1 : -1;
    if (selected.size() >= 2) {
        for (const int other : selected) {
            if (other == item || !list_.canBeTicked(other) || list_.isTicked(other) == ticked)
                continue;
            list_.setTicked(other, ticked);
            ticked_ += ticked ? 1 : -1;
        }
    }
    buttons_.add = ticked_ >= 1;
    buttons_.selectAll = stateFromCount();
}

void SelectorTicks::selectAllClicked(SelectAllState state) {
    if (state == SelectAllState::Checked) {
        for (int item = 0; item < list_.itemCount(); ++item) {
            if (list_.canBeTicked(item) && !list_.isTicked(item)) {
                list_.setTicked(item, true);
                ++ticked_;
            }
        }
    } else if (state == SelectAllState::Unchecked) {
        for (int item = 0; item < list_.itemCount(); ++item) {
            if (list_.canBeTicked(item) && list_.isTicked(item))
                list_.setTicked(item, false);
        }
        ticked_ = 0;
    }
    // Grey changes no tick, only the box.
    buttons_.selectAll = state;
    buttons_.add = ticked_ > 0;
}

void SelectorTicks::viewChosen() {
    selectAllClicked(SelectAllState::Unchecked);
}

void SelectorTicks::recount() {
    int tickable = 0;
    ticked_ = 0;
    for (int item = 0; item < list_.itemCount(); ++item) {
        if (!list_.canBeTicked(item))
            continue;
        ++tickable;
        ticked_ += list_.isTicked(item) ? 1 : 0;
    }
    buttons_.selectAll = stateFromCount();
    // Unlike folderChanged and itemsListed, enabling here goes by tickable items, not all items.
    buttons_.add = ticked_ > 0 && tickable > 0;
    buttons_.selectAllEnabled = tickable >= 1;
}

} // namespace job
