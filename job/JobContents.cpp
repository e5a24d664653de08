/*
 * Holds the job's rows and the current row, and notifies each registered listener in begin and end
 * pairs around every change to the rows. Edits that are out of range are ignored. The current row
 * stays within 0 to count-1 or is -1, and any change to it is reported after the change to the
 * rows.
 */
#include "job/JobContents.h"

#include <algorithm>

namespace job {

template <typename Call>
void JobContents::notify(Call call) {
    for (ContentsListener* listener : listeners_)
        call(*listener);
}

void JobContents::addListener(ContentsListener* listener) {
    // A listener is added only once; adding it a second time does nothing.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void JobContents::removeListener(ContentsListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void JobContents::setCurrent(int row) {
    // An out-of-range row becomes -1; a row equal to the current one sends no notice.
    const int next = row >= 0 && row < count() ? row : -1;
    if (next == current_)
        return;
    current_ = next;
    notify([&](ContentsListener& l) { l.currentRowChanged(current_); });
}

void JobContents::append(ContentsRow row) {
    const int at = count();
    notify([&](ContentsListener& l) { l.beginInsertRows(at, at); });
    rows_.push_back(std::move(row));
    notify([](ContentsListener& l) { l.endInsertRows(); });
}

void JobContents::replaceAll(std::vector<ContentsRow> rows) {
    notify([](ContentsListener& l) { l.beginReset(); });
    rows_ = std::move(rows);
    // The current-row notice goes out after the reset, and only when a row was current before.
    const bool hadCurrent = current_ != -1;
    current_ = -1;
    notify([](ContentsListener& l) { l.endReset(); });
    if (hadCurrent)
        notify([](ContentsListener& l) { l.currentRowChanged(-1); });
}

void JobContents::clear() {
    replaceAll({});
}

void JobContents::remove(int row) {
    if (row < 0 || row >= count())
        return;
    notify([&](ContentsListener& l) { l.beginRemoveRows(row, row); });
    rows_.erase(rows_.begin() + row);
    notify([](ContentsListener& l) { l.endRemoveRows(); });
    const int before = current_;
    // Removing the last row while it is current moves current to the new last row, or to -1 when
    // no rows remain; removing the current row notifies even when its index stays the same.
    if (current_ >= count())
        current_ = count() - 1;
    if (current_ != before || before == row)
        notify([&](ContentsListener& l) { l.currentRowChanged(current_); });
}

void JobContents::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    notify([&](ContentsListener& l) { l.beginMoveRow(from, to); });
    const auto first = rows_.begin();
    // Moving row 1 to row 3 rotates rows 1 to 3 left, so the moved row ends at 3; moving 3 to 1
    // rotates right. current_ is left as it was.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    notify([](ContentsListener& l) { l.endMoveRow(); });
}

void JobContents::reorder(const std::vector<int>& order) {
    // order[i] is the old index of the row that goes to position i; an order of another size is
    // ignored.
    if (order.size() != rows_.size())
        return;
    std::vector<ContentsRow> sorted;
    sorted.reserve(rows_.size());
    int current = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
        // The current row follows its row to the new index: order {2,0,1} with current 0 gives
        // current 1.
        if (order[i] == current_)
            current = static_cast<int>(i);
    }
    notify([](ContentsListener& l) { l.beginReset(); });
    rows_ = std::move(sorted);
    current_ = current;
    notify([](ContentsListener& l) { l.endReset(); });
    // reorder always sends a current-row notice, even when the index has not changed.
    notify([&](ContentsListener& l) { l.currentRowChanged(current_); });
}

void JobContents::setIncludeSubfolders(int row, core::CellCheck state) {
    if (row < 0 || row >= count())
        return;
    rows_[static_cast<std::size_t>(row)].includeSubfolders = state;
    notify([&](ContentsListener& l) { l.rowChanged(row); });
}

RenameOutcome JobContents::rename(int row, const QString& text) {
    if (row < 0 || row >= count())
        return RenameOutcome::Unchanged;
    // Spaces at both ends are trimmed before the empty and duplicate tests.
    const QString name = text.trimmed();
    if (name.isEmpty())
        return RenameOutcome::Empty;
    for (int other = 0; other < count(); ++other) {
        // A name held by another row is refused, ignoring case; the row's own name is skipped, so
        // a change of case alone is allowed.
        if (other != row && rows_[static_cast<std::size_t>(other)].nameOnDisc.compare(
                                name, Qt::CaseInsensitive) == 0)
            return RenameOutcome::Duplicate;
    }
    ContentsRow& edited = rows_[static_cast<std::size_t>(row)];
    if (edited.nameOnDisc == name)
        return RenameOutcome::Unchanged;
    edited.nameOnDisc = name;
    notify([&](ContentsListener& l) { l.rowChanged(row); });
    return RenameOutcome::Renamed;
}

std::optional<int> JobContents::findName(const QString& name, Qt::CaseSensitivity cs) const {
    for (int i = 0; i < count(); ++i) {
        // The first matching row wins.
        if (rows_[static_cast<std::size_t>(i)].nameOnDisc.compare(name, cs) == 0)
            return i;
    }
    return std::nullopt;
}

} // namespace job
