/*
 * Creates each page's event and output grids once, indexed by the page's enum value. It hands out
 * a page's error grid, or empties all of a page's grids.
 */
#include "core/actionlists/ActionGrids.h"

namespace core {

ActionGrids::ActionGrids() {
    for (ActionPage page : {ActionPage::Backup, ActionPage::Restore, ActionPage::Erase}) {
        events_[index(page)] = std::make_unique<EventGrid>();
        output_[index(page)] = std::make_unique<OutputGrid>(page);
    }
}

TextGrid* ActionGrids::errors(ActionPage page) {
    switch (page) {
    case ActionPage::Backup:
        return &verifyReport_;
    case ActionPage::Restore:
        return &restoreErrors_;
    case ActionPage::Erase:
        break;
    }
    // The erase page and any other value have no error grid, so callers must check for nullptr.
    return nullptr;
}

void ActionGrids::emptyPage(ActionPage page) {
    events(page).clear();
    output(page).clear();
    if (page == ActionPage::Backup)
        verifyReport_.clear();
    else if (page == ActionPage::Restore)
        restoreErrors_.clear();
}

} // namespace core
