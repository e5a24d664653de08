#include "restore/RestoreTree.h"

#include "core/DateTexts.h"
#include "core/SizeText.h"

#include <array>

namespace restore {

namespace {

QString numberText(int value) {
    return QString::number(value);
}

} // namespace

QString TreeColumnCaption(int column) {
    static const std::array<QString, kFirstHiddenColumn> captions{
        QStringLiteral("Name"), QStringLiteral("Disc#"), QStringLiteral(" Size"),
        QStringLiteral("Type"), QStringLiteral("Modified")};
    return column >= 0 && column < kFirstHiddenColumn ? captions[static_cast<std::size_t>(column)]
                                                      : QString();
}

QString RestoreTree::text(int r, int column) const {
    if (r == 0)
        return TreeColumnCaption(column);
    if (r < 0 || r > rowCount())
        return {};
    const RestoreTreeRow& item = row(r);
    switch (static_cast<TreeColumn>(column)) {
    case TreeColumn::Name:
        return item.name;
    case TreeColumn::Disc:
        return item.discText;
    case TreeColumn::Size:
        return item.hasSize() ? core::FormatByteSize(3, true, item.size) : QString();
    case TreeColumn::Type:
        return item.typeName;
    case TreeColumn::Modified:
        // Made when it is shown: a million date texts would cost as much as the tree.
        return item.modifiedIsStamp ? core::doGetFileDateString(QStringLiteral("%1").arg(
                                          item.modified, 14, 10, QLatin1Char('0')))
                                    : QString();
    case TreeColumn::Kind:
        return numberText(item.kind);
    case TreeColumn::Parent:
        return numberText(item.parent);
    case TreeColumn::OwnRow:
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

QString RestoreTree::GetRestoreRowPath(int r) const {
    if (r < 1 || r > rowCount())
        return {};
    const RestoreTreeRow& item = row(r);
    return item.originName.isEmpty() ? item.pathOnDisc : item.originName;
}

void RestoreTree::clear() {
    emit aboutToReset();
    std::vector<RestoreTreeRow>().swap(rows_);
    totals = {};
    TreeRowCount = 0;
    MaxOutlineLevel = -1;
    emit resetDone();
}

void RestoreTree::setRows(std::vector<RestoreTreeRow> rows) {
    emit aboutToReset();
    rows_ = std::move(rows);
    emit resetDone();
}

void RestoreTree::insertRows(int at, std::vector<RestoreTreeRow> rows) {
    if (rows.empty() || at < 1 || at > rowCount() + 1)
        return;
    const int last = at + static_cast<int>(rows.size()) - 1;
    emit rowsAboutToBeInserted(at, last);
    rows_.insert(rows_.begin() + (at - 1), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    emit rowsInserted(at, last);
}

void RestoreTree::removeRows(int first, int count) {
    if (count < 1 || first < 1 || first + count - 1 > rowCount())
        return;
    const int last = first + count - 1;
    emit rowsAboutToBeRemoved(first, last);
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
    emit rowsRemoved(first, last);
}

void RestoreTree::notifyChecksChanged(int first, int last) {
    if (first >= 1 && last >= first && last <= rowCount())
        emit checksChanged(first, last);
}

} // namespace restore
