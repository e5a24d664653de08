/*
 * A fixed-array stack of the folders left: record pushes at position_, goBack pops the newest
 * entry and clears its slot, and clear empties every slot.
 */
#include "job/FolderHistory.h"

#include <algorithm>

namespace job {

void FolderHistory::record(const QString& previousFolder) {
    ++position_;
    if (position_ >= kSlots) {
        // When the history is full, position_ reaches 101: slots 10 to 100 move down to 0 to 90,
        // the ten oldest are dropped, and the new entry lands in slot 91.
        std::move(slots_.begin() + kDropped, slots_.end(), slots_.begin());
        position_ = kSlots - kDropped;
    }
    slots_[static_cast<std::size_t>(position_)] = previousFolder;
}

std::optional<QString> FolderHistory::goBack() {
    if (position_ < 0)
        return std::nullopt;
    QString folder = std::move(slots_[static_cast<std::size_t>(position_)]);
    slots_[static_cast<std::size_t>(position_)].clear();
    --position_;
    return folder;
}

void FolderHistory::clear() {
    slots_.fill(QString());
    position_ = -1;
}

} // namespace job
