/*
 * Implements the restore tree's cell texts and its structural edits over a flat vector of rows
 * numbered from 1. clear and setRows are bracketed by aboutToReset and resetDone. Insertions and
 * removals are bracketed by rowsAboutToMove and rowsMoved, which carries a table from each old row
 * number to its new one so that views can remap their rows. The rows' Parent and OwnRow numbers
 * are not rewritten by these edits. Check changes reach the views separately, through
 * notifyChecksChanged.
 */
#include "restore/RestoreTree.h"

#include "core/texts/DateTexts.h"
#include "core/texts/SizeText.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace restore {

namespace {

QString numberText(int value) {
    return QString::number(value);
}

} // namespace

QString treeColumnCaption(int column) {
    static const std::array<QString, kFirstHiddenColumn> captions{
        QStringLiteral("Name"), QStringLiteral("Disc#"), QStringLiteral(" Size"),
        QStringLiteral("Type"), QStringLiteral("Modified")};
    // Only columns 0 to kFirstHiddenColumn - 1 have captions; any other column, a negative one
    // included, gives "".
    return column >= 0 && column < kFirstHiddenColumn ? captions[static_cast<std::size_t>(column)]
                                                      : QString();
}

QString RestoreTree::text(int r, int column) const {
    if (r == 0)
        return treeColumnCaption(column);
    if (r < 0 || r > rowCount())
        return {};
    const RestoreTreeRow& item = row(r);
    switch (static_cast<TreeColumn>(column)) {
    case TreeColumn::Name:
        return item.name();
    case TreeColumn::Disc:
        return item.discText();
    case TreeColumn::Size:
        return item.hasSize() ? core::formatByteSize(true, item.size) : QString();
    case TreeColumn::Type:
        return item.typeName();
    // modified holds the stamp as a number, so padding with zeros to 14 digits restores the
    // leading zeros the number cannot keep.
    case TreeColumn::Modified:
        // Made when it is shown: a million date texts would cost as much as the tree.
        return item.modifiedIsStamp ? core::fileDateText(QStringLiteral("%1").arg(
                                          item.modified, 14, 10, QLatin1Char('0')))
                                    : QString();
    case TreeColumn::Kind:
        return numberText(item.kind);
    case TreeColumn::Parent:
        return numberText(item.parent);
    case TreeColumn::OwnRow:
        // Only folders show their OwnRow; every other row gives "".
        return item.isFolder() ? numberText(item.ownRow) : QString();
    case TreeColumn::DiscNumber:
        return numberText(item.disc);
    case TreeColumn::FirstDisc:
        return numberText(item.firstDisc);
    case TreeColumn::LastDisc:
        return numberText(item.lastDisc);
    }
    return {};
}

QString RestoreTree::getRestoreRowPath(int r) const {
    if (r < 1 || r > rowCount())
        return {};
    const RestoreTreeRow& item = row(r);
    return item.originName().isEmpty() ? item.pathOnDisc() : item.originName();
}

void RestoreTree::clear() {
    emit aboutToReset();
    // Swapping with an empty vector also releases the capacity, which the vector's clear() would
    // keep.
    std::vector<RestoreTreeRow>().swap(rows_);
    totals = {};
    treeRowCount = 0;
    maxOutlineLevel = -1;
    emit resetDone();
}

void RestoreTree::setRows(std::vector<RestoreTreeRow> rows) {
    emit aboutToReset();
    // The totals, treeRowCount and maxOutlineLevel are left to the caller.
    rows_ = std::move(rows);
    emit resetDone();
}

void RestoreTree::insertRows(std::vector<RowBlock> blocks) {
    // Empty blocks, and blocks placed outside 1 to rowCount() + 1, are dropped before anything is
    // emitted. If no block is left, no signal goes out.
    std::erase_if(blocks, [this](const RowBlock& block) {
        return block.rows.empty() || block.before < 1 || block.before > rowCount() + 1;
    });
    if (blocks.empty())
        return;
    // A stable sort keeps blocks with the same position in the order given, so their rows go in
    // one after another.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const RowBlock& a, const RowBlock& b) { return a.before < b.before; });
    std::size_t added = 0;
    for (const RowBlock& block : blocks)
        added += block.rows.size();
    emit rowsAboutToMove();
    std::vector<RestoreTreeRow> rows;
    rows.reserve(rows_.size() + added);
    std::vector<int> movedTo(rows_.size() + 1, 0);
    auto block = blocks.begin();
    // The loop runs to rowCount() + 1 so that appending blocks land after the last row. Take rows
    // 1 to 3, two rows before 2 and one row before 4: the order becomes old 1, new, new, old 2,
    // old 3, new, and movedTo is {0, 1, 4, 5}.
    for (int r = 1; r <= rowCount() + 1; ++r) {
        for (; block != blocks.end() && block->before == r; ++block)
            std::move(block->rows.begin(), block->rows.end(), std::back_inserter(rows));
        if (r <= rowCount()) {
            rows.push_back(std::move(rows_[static_cast<std::size_t>(r - 1)]));
            movedTo[static_cast<std::size_t>(r)] = static_cast<int>(rows.size());
        }
    }
    rows_ = std::move(rows);
    emit rowsMoved(movedTo);
}

void RestoreTree::insertRows(int at, std::vector<RestoreTreeRow> rows) {
    std::vector<RowBlock> blocks;
    blocks.push_back({at, std::move(rows)});
    insertRows(std::move(blocks));
}

void RestoreTree::removeRowsWhere(const std::function<bool(int r)>& remove) {
    int first = 1;
    // The scan finds the first row to remove before anything is emitted, so a call that removes
    // nothing sends no signal.
    while (first <= rowCount() && !remove(first))
        ++first;
    if (first > rowCount())
        return;
    emit rowsAboutToMove();
    std::vector<int> movedTo(rows_.size() + 1, 0);
    std::size_t kept = 0;
    for (int r = 1; r <= rowCount(); ++r) {
        // remove is asked twice about row first, once by the scan and once here, so it must give
        // the same answer both times.
        if (r >= first && remove(r))
            continue;
        // The rows are compacted in place: kept trails r - 1, and the rows before the first
        // removed one are not moved.
        if (kept != static_cast<std::size_t>(r - 1))
            rows_[kept] = std::move(rows_[static_cast<std::size_t>(r - 1)]);
        // A kept row maps to its new number, counted from 1; a removed row keeps 0.
        movedTo[static_cast<std::size_t>(r)] = static_cast<int>(++kept);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
    emit rowsMoved(movedTo);
}

void RestoreTree::removeRowsIf(const std::function<bool(const RestoreTreeRow&)>& remove) {
    removeRowsWhere([this, &remove](int r) { return remove(row(r)); });
}

void RestoreTree::removeRows(int first, int count) {
    // A range that is empty or not wholly inside the rows is ignored rather than clipped: first 3
    // with count 2 on a tree of 3 rows does nothing.
    if (count < 1 || first < 1 || first + count - 1 > rowCount())
        return;
    removeRowsWhere([first, count](int r) { return r >= first && r < first + count; });
}

void RestoreTree::notifyChecksChanged(int first, int last) {
    // A reversed range, one outside the rows, or a ChangedRows with last 0 emits nothing.
    if (first >= 1 && last >= first && last <= rowCount())
        emit checksChanged(first, last);
}

} // namespace restore
