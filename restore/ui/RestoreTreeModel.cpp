#include "restore/ui/RestoreTreeModel.h"

#include "restore/RestorePageModel.h"

#include <algorithm>

namespace restore::ui {

namespace {

// Top-level files (level -1) and folders (level 0) stand side by side.
int depthOf(const RestoreTreeRow& row) {
    return std::max(row.level, 0);
}

Qt::CheckState checkStateOf(RestoreCheckState state) {
    switch (state) {
    case RestoreCheckState::Checked:
        return Qt::Checked;
    case RestoreCheckState::Partly:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

RestoreTreeModel::RestoreTreeModel(RestorePageModel& page, QObject* parent)
    : QAbstractItemModel(parent), page_(page), tree_(page.tree()) {
    layOut();
    const RestoreTree* tree = &tree_;
    connect(tree, &RestoreTree::aboutToReset, this, [this] { beginResetModel(); });
    connect(tree, &RestoreTree::resetDone, this, [this] {
        layOut();
        endResetModel();
    });
    connect(tree, &RestoreTree::rowsAboutToMove, this, [this] { emit layoutAboutToBeChanged(); });
    connect(tree, &RestoreTree::rowsMoved, this, &RestoreTreeModel::moveRows);
    connect(tree, &RestoreTree::checksChanged, this, &RestoreTreeModel::checksChanged);
}

void RestoreTreeModel::layOut() {
    const int rows = tree_.rowCount();
    const auto size = static_cast<std::size_t>(rows) + 1;
    parent_.assign(size, 0);
    position_.assign(size, 0);
    std::vector<int> counts(size, 0);
    std::vector<int> open; // the rows that may still take rows, deepest last
    for (int r = 1; r <= rows; ++r) {
        const int depth = depthOf(tree_.row(r));
        while (!open.empty() && depthOf(tree_.row(open.back())) >= depth)
            open.pop_back();
        const int holder = open.empty() ? 0 : open.back();
        parent_[static_cast<std::size_t>(r)] = holder;
        position_[static_cast<std::size_t>(r)] = counts[static_cast<std::size_t>(holder)]++;
        open.push_back(r);
    }
    childBegin_.assign(size + 1, 0);
    for (std::size_t r = 0; r < size; ++r)
        childBegin_[r + 1] = childBegin_[r] + counts[r];
    children_.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 1; r <= rows; ++r) {
        const auto holder = static_cast<std::size_t>(parent_[static_cast<std::size_t>(r)]);
        children_[static_cast<std::size_t>(childBegin_[holder] +
                                           position_[static_cast<std::size_t>(r)])] = r;
    }
}

void RestoreTreeModel::moveRows(const std::vector<int>& movedTo) {
    // The rows are in place: the outline follows, then every persistent index is moved to
    // its row's new number (the rows removed lose theirs).
    layOut();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        const auto row = static_cast<std::size_t>(treeRow(old));
        const int moved = row < movedTo.size() ? movedTo[row] : 0;
        after.append(moved > 0 ? indexOfRow(moved, old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void RestoreTreeModel::checksChanged(int first, int last) {
    if (first == last) {
        const QModelIndex cell = indexOfRow(first);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    } else if (const int top = rowCount(); top > 0) {
        // Boxes across the outline changed: the views redraw what they show.
        emit dataChanged(index(0, 0), index(top - 1, 0), {Qt::CheckStateRole});
    }
}

int RestoreTreeModel::treeRow(const QModelIndex& index) {
    return index.isValid() ? static_cast<int>(index.internalId()) : 0;
}

QModelIndex RestoreTreeModel::indexOfRow(int row, int column) const {
    if (row < 1 || row > tree_.rowCount() || column < 0 || column >= kTreeColumns)
        return {};
    return createIndex(position_[static_cast<std::size_t>(row)], column,
                       static_cast<quintptr>(row));
}

QModelIndex RestoreTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const int holder = treeRow(parent);
    if (parent.isValid() && parent.column() != 0)
        return {};
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= kTreeColumns)
        return {};
    const int r =
        children_[static_cast<std::size_t>(childBegin_[static_cast<std::size_t>(holder)] + row)];
    return createIndex(row, column, static_cast<quintptr>(r));
}

QModelIndex RestoreTreeModel::parent(const QModelIndex& child) const {
    const int r = treeRow(child);
    if (r < 1 || r > tree_.rowCount())
        return {};
    return indexOfRow(parent_[static_cast<std::size_t>(r)]);
}

int RestoreTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const auto holder = static_cast<std::size_t>(treeRow(parent));
    if (holder + 1 >= childBegin_.size())
        return 0;
    return childBegin_[holder + 1] - childBegin_[holder];
}

int RestoreTreeModel::columnCount(const QModelIndex&) const {
    return kTreeColumns;
}

QVariant RestoreTreeModel::data(const QModelIndex& index, int role) const {
    const int r = treeRow(index);
    if (r < 1 || r > tree_.rowCount())
        return {};
    const auto column = static_cast<TreeColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return tree_.text(r, index.column());
    case Qt::CheckStateRole:
        return column == TreeColumn::Name ? QVariant(checkStateOf(tree_.row(r).check)) : QVariant();
    case Qt::DecorationRole:
        return column == TreeColumn::Name ? QVariant(icons_.iconOf(tree_.row(r))) : QVariant();
    case Qt::TextAlignmentRole:
        return headerData(index.column(), Qt::Horizontal, role);
    default:
        return {};
    }
}

QVariant RestoreTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return TreeColumnCaption(section);
    if (role != Qt::TextAlignmentRole)
        return {};
    switch (static_cast<TreeColumn>(section)) {
    case TreeColumn::Disc:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case TreeColumn::Size:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
}

Qt::ItemFlags RestoreTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the check box can be changed; no cell is edited.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

bool RestoreTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = treeRow(index);
    if (role != Qt::CheckStateRole || index.column() != 0 || r < 1 || r > tree_.rowCount())
        return false;
    const auto offered = static_cast<Qt::CheckState>(value.toInt());
    RestoreCheckState state =
        offered == Qt::Checked ? RestoreCheckState::Checked : RestoreCheckState::Unchecked;
    if (tree_.row(r).check == RestoreCheckState::Partly) {
        // A click on a partly box: the three-state values of the grid.
        state = offered == Qt::Checked            ? RestoreCheckState::GreyChecked
                : offered == Qt::PartiallyChecked ? RestoreCheckState::Partly
                                                  : RestoreCheckState::GreyUnchecked;
    }
    page_.CheckBoxClicked(r, state);
    return true;
}

} // namespace restore::ui
