/*
 * Presents the restore tree's flat, levelled rows to Qt views as an outline whose items carry
 * stable ids instead of row numbers. layOut derives every item's holder, place and child list from
 * row depths. The tree's signals drive the rest: a reset rebuilds inside Qt's reset calls,
 * rowsMoved is told as insert runs, removal runs or a whole layout change, and checksChanged
 * repaints boxes. Box clicks go back to the page through setData.
 */
#include "restore/ui/RestoreTreeModel.h"

#include "restore/RestorePageModel.h"

#include <algorithm>
#include <utility>

namespace restore::ui {

namespace {

// Top-level files (level -1) and folders (level 0) stand side by side.
int depthOf(const RestoreTreeRow& row) {
    // Example: a top-level file at level -1 and a folder at level 0 both get depth 0, so both go
    // under the root.
    return std::max(row.level, 0);
}

// Only Checked and Partly have a Qt state of their own; every other value, the grey ones setData
// produces included, shows unchecked.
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
    // layOut runs before endResetModel, so views that query again after the reset find the new
    // outline.
    connect(tree, &RestoreTree::resetDone, this, [this] {
        layOut();
        endResetModel();
    });
    connect(tree, &RestoreTree::rowsMoved, this, &RestoreTreeModel::moveRows);
    connect(tree, &RestoreTree::checksChanged, this, &RestoreTreeModel::checksChanged);
}

int RestoreTreeModel::rowOfId(std::size_t id) const {
    return id < rowOfId_.size() ? rowOfId_[id] : 0;
}

bool RestoreTreeModel::inOutline(std::size_t id) const {
    // The root, id 0, is never in the outline; a freed id, or a new one insertRuns has not placed
    // yet, has place -1.
    return id != 0 && id < positionOf_.size() && positionOf_[id] >= 0;
}

bool RestoreTreeModel::neverHolds(int id) const {
    if (!inOutline(static_cast<std::size_t>(id)))
        return false;
    const std::vector<int>* children = childrenOf(id);
    const int row = rowOfId_[static_cast<std::size_t>(id)];
    // A removed row (row 0) still in the outline is not called a leaf, and a folder may always
    // hold rows even while it holds none.
    return (children == nullptr || children->empty()) && row != 0 && !tree_.row(row).isFolder();
}

int RestoreTreeModel::depthOfId(int id) const {
    return depthOf(tree_.row(rowOfId_[static_cast<std::size_t>(id)]));
}

QModelIndex RestoreTreeModel::indexOfId(int id, int column) const {
    if (id == 0)
        return {};
    return createIndex(positionOf_[static_cast<std::size_t>(id)], column,
                       static_cast<quintptr>(id));
}

std::vector<int>& RestoreTreeModel::childrenOf(int id) {
    // A list is made on first use; emplace_back may reallocate childLists_, so a reference to
    // another list taken earlier must be taken again.
    int& list = childListOf_[static_cast<std::size_t>(id)];
    if (list < 0) {
        list = static_cast<int>(childLists_.size());
        childLists_.emplace_back();
    }
    return childLists_[static_cast<std::size_t>(list)];
}

const std::vector<int>* RestoreTreeModel::childrenOf(int id) const {
    const int list = childListOf_[static_cast<std::size_t>(id)];
    return list < 0 ? nullptr : &childLists_[static_cast<std::size_t>(list)];
}

void RestoreTreeModel::renumberChildren(int holder, std::size_t from) {
    const std::vector<int>& children = childrenOf(holder);
    for (std::size_t k = from; k < children.size(); ++k)
        positionOf_[static_cast<std::size_t>(children[k])] = static_cast<int>(k);
}

int RestoreTreeModel::newId() {
    // A freed id is reused with stale slots that insertRuns overwrites; a fresh id grows every
    // per-id array, starting with no row, the root as holder, no place and no list.
    if (!freeIds_.empty()) {
        const int id = freeIds_.back();
        freeIds_.pop_back();
        return id;
    }
    const int id = static_cast<int>(rowOfId_.size());
    rowOfId_.push_back(0);
    parentOf_.push_back(0);
    positionOf_.push_back(-1);
    childListOf_.push_back(-1);
    return id;
}

void RestoreTreeModel::releaseSubtree(int id) {
    // Frees the subtree depth first; the emptied list keeps its slot in childLists_, so a reused
    // id starts with an empty list.
    if (const std::vector<int>* children = std::as_const(*this).childrenOf(id)) {
        for (const int child : *children)
            releaseSubtree(child);
        childrenOf(id).clear();
    }
    // Row 0 and place -1 make data, parent and rowCount treat any index still holding this id as
    // gone.
    rowOfId_[static_cast<std::size_t>(id)] = 0;
    positionOf_[static_cast<std::size_t>(id)] = -1;
    freeIds_.push_back(id);
}

void RestoreTreeModel::layOut() {
    // Every id becomes its row number. Example with depths A 0, b 1, C 1, d 2, e 0: A goes under
    // the root at place 0, b and C under A at places 0 and 1, d under C; at e the stack pops d, C
    // and A, so e takes the root's place 1.
    const int rows = tree_.rowCount();
    const auto size = static_cast<std::size_t>(rows) + 1;
    idOfRow_.resize(size);
    rowOfId_.resize(size);
    for (std::size_t r = 0; r < size; ++r)
        idOfRow_[r] = rowOfId_[r] = static_cast<int>(r);
    freeIds_.clear();
    parentOf_.assign(size, 0);
    positionOf_.assign(size, 0);
    childListOf_.assign(size, -1);
    childLists_.clear();
    std::vector<int> counts(size, 0);
    std::vector<int> open; // the rows that may still take rows, deepest last
    for (int r = 1; r <= rows; ++r) {
        const int depth = depthOf(tree_.row(r));
        // Each row closes every open row at least as deep, leaving on top the nearest shallower
        // row before it.
        while (!open.empty() && depthOf(tree_.row(open.back())) >= depth)
            open.pop_back();
        const int holder = open.empty() ? 0 : open.back();
        parentOf_[static_cast<std::size_t>(r)] = holder;
        positionOf_[static_cast<std::size_t>(r)] = counts[static_cast<std::size_t>(holder)]++;
        open.push_back(r);
    }
    // Lists are made in id order and sized up front, so the push_backs below never make a list or
    // reallocate; the root always gets one.
    for (std::size_t r = 0; r < size; ++r) {
        if (counts[r] > 0 || r == 0)
            childrenOf(static_cast<int>(r)).reserve(static_cast<std::size_t>(counts[r]));
    }
    for (int r = 1; r <= rows; ++r)
        childrenOf(parentOf_[static_cast<std::size_t>(r)]).push_back(r);
}

// movedTo is indexed by old row and holds each row's new number, 0 for a removed one. Rows new to
// the tree keep id 0 in idOfRow_ until insertRuns gives them ids.
void RestoreTreeModel::moveRows(const std::vector<int>& movedTo) {
    // The rows that stay take their new numbers first: data() reads them there while the
    // views hear of the change. A removed row keeps its place in the outline, with no row,
    // until its removal is told.
    const int oldRows = static_cast<int>(movedTo.size()) - 1;
    const int rows = tree_.rowCount();
    std::vector<int> idOfRow(static_cast<std::size_t>(rows) + 1, 0);
    int kept = 0;
    for (int r = 1; r <= oldRows; ++r) {
        const auto id = static_cast<std::size_t>(idOfRow_[static_cast<std::size_t>(r)]);
        const int moved = movedTo[static_cast<std::size_t>(r)];
        rowOfId_[id] = moved;
        if (moved > 0) {
            idOfRow[static_cast<std::size_t>(moved)] = static_cast<int>(id);
            ++kept;
        }
    }
    idOfRow_ = std::move(idOfRow);
    // A restore's piece rows stand beside their split file and hold nothing: they go in and
    // out as Qt inserts and removals. Anything else lays the outline out anew.
    const bool told = kept == oldRows ? insertRuns() : kept == rows && removeRuns();
    // Example: 5 rows to 7 with all 5 kept tries insertRuns; 5 to 3 with 3 kept tries removeRuns;
    // 5 to 5 with one row removed and one added goes straight to layOutMoved, as does a refused
    // run.
    if (!told)
        layOutMoved();
}

bool RestoreTreeModel::insertRuns() {
    const int rows = tree_.rowCount();
    // Each run of new rows goes below one row when its rows stand side by side, the row after
    // it stays where it was (not deeper, which would put it below the run's last row), and
    // the row that takes it may hold rows.
    std::vector<InsertedRun> runs;
    // Every run is checked before any is told, so a refusal leaves outline and views untouched for
    // layOutMoved to rebuild.
    for (int r = 1; r <= rows; ++r) {
        if (idOfRow_[static_cast<std::size_t>(r)] != 0)
            continue;
        InsertedRun run{r, r};
        const int depth = depthOf(tree_.row(r));
        while (run.last < rows && idOfRow_[static_cast<std::size_t>(run.last) + 1] == 0) {
            if (depthOf(tree_.row(++run.last)) != depth)
                return false;
        }
        if (run.last < rows && depthOf(tree_.row(run.last + 1)) > depth)
            return false;
        // The holder is the nearest row before the run that is less deep.
        run.holder = r > 1 ? idOfRow_[static_cast<std::size_t>(r) - 1] : 0;
        // Walks up from the row just before the run, which always has an id. Example: the run is
        // at depth 1 and d (depth 2) under C (depth 1) under A (depth 0) stands before it; after
        // becomes d, then C, and A is the holder, so the run follows C.
        while (run.holder != 0 && depthOfId(run.holder) >= depth) {
            run.after = run.holder;
            run.holder = parentOf_[static_cast<std::size_t>(run.holder)];
        }
        // A holder flagged to the views as never holding rows cannot take a run.
        if (run.holder != 0 && neverHolds(run.holder))
            return false;
        runs.push_back(run);
        r = run.last;
    }
    for (const InsertedRun& run : runs) {
        // Places are read at telling time, after earlier runs were inserted and renumbered, so
        // they match what the views hold now.
        const int position =
            run.after != 0 ? positionOf_[static_cast<std::size_t>(run.after)] + 1 : 0;
        beginInsertRows(indexOfId(run.holder), position, position + run.last - run.first);
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(run.last - run.first) + 1);
        for (int r = run.first; r <= run.last; ++r) {
            const int id = newId();
            ids.push_back(id);
            idOfRow_[static_cast<std::size_t>(r)] = id;
            rowOfId_[static_cast<std::size_t>(id)] = r;
            parentOf_[static_cast<std::size_t>(id)] = run.holder;
        }
        // Ids, holder, list and places are all set before endInsertRows, when the views read the
        // new rows.
        std::vector<int>& children = childrenOf(run.holder);
        children.insert(children.begin() + position, ids.begin(), ids.end());
        renumberChildren(run.holder, static_cast<std::size_t>(position));
        endInsertRows();
    }
    return true;
}

bool RestoreTreeModel::removeRuns() {
    // Each removed row takes the rows it holds along: a row that stays keeps its holder.
    const auto gone = [this](int id) {
        return id != 0 && rowOfId_[static_cast<std::size_t>(id)] == 0;
    };
    for (std::size_t id = 1; id < rowOfId_.size(); ++id) {
        // A kept row below a removed one would need a new holder, and a Qt removal takes the row's
        // whole subtree, so the outline is laid out anew instead.
        if (inOutline(id) && !gone(static_cast<int>(id)) && gone(parentOf_[id]))
            return false;
    }
    // The removed rows whose holder stays, in runs of neighbours.
    struct RemovedRun {
        int holder;
        int first; // places among the holder's rows
        int last;
    };
    std::vector<RemovedRun> runs;
    for (std::size_t holder = 0; holder < childListOf_.size(); ++holder) {
        const std::vector<int>* children =
            std::as_const(*this).childrenOf(static_cast<int>(holder));
        if (children == nullptr || gone(static_cast<int>(holder)) ||
            (holder != 0 && !inOutline(holder)))
            continue;
        for (std::size_t k = 0; k < children->size(); ++k) {
            if (!gone((*children)[k]))
                continue;
            const int first = static_cast<int>(k);
            // Example: a holder's items a, b, c, d with b and c gone make one run with places 1 to
            // 2.
            while (k + 1 < children->size() && gone((*children)[k + 1]))
                ++k;
            runs.push_back({static_cast<int>(holder), first, static_cast<int>(k)});
        }
    }
    // The last run of each holder first, so that the places of the runs before stay.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        // beginRemoveRows runs while the gone items are still in the outline, so parent and
        // rowCount still answer for them; then the subtree is freed, erased and the later items
        // renumbered (a, d: d moves to place 1).
        beginRemoveRows(indexOfId(run->holder), run->first, run->last);
        std::vector<int>& children = childrenOf(run->holder);
        for (int k = run->first; k <= run->last; ++k)
            releaseSubtree(children[static_cast<std::size_t>(k)]);
        children.erase(children.begin() + run->first, children.begin() + run->last + 1);
        renumberChildren(run->holder, static_cast<std::size_t>(run->first));
        endRemoveRows();
    }
    return true;
}

void RestoreTreeModel::layOutMoved() {
    // The persistent indexes (expanded folders, the current row) follow their rows to their
    // new numbers; the rows removed lose theirs.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // Each persistent index's new row is read before layOut, while its internal id still names an
    // item; layOut gives every id its row number, so indexes are rebuilt from rows.
    std::vector<int> movedRows;
    movedRows.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& old : before)
        movedRows.push_back(inOutline(old.internalId()) ? rowOfId(old.internalId()) : 0);
    layOut();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        const int moved = movedRows[static_cast<std::size_t>(k)];
        after.append(moved > 0 ? indexOfRow(moved, before[k].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void RestoreTreeModel::checksChanged(int first, int last) {
    // Example: checksChanged(4, 4) signals only row 4's name cell; checksChanged(1, 900) signals
    // column 0 of every top-level row.
    if (first == last) {
        const QModelIndex cell = indexOfRow(first);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    } else if (const int top = rowCount(); top > 0) {
        // Boxes across the outline changed: the views redraw what they show.
        emit dataChanged(index(0, 0), index(top - 1, 0), {Qt::CheckStateRole});
    }
}

int RestoreTreeModel::treeRow(const QModelIndex& index) {
    if (!index.isValid())
        return 0;
    // Every index this model hands out is its own.
    const auto* model = static_cast<const RestoreTreeModel*>(index.model());
    return model->rowOfId(index.internalId());
}

QModelIndex RestoreTreeModel::indexOfRow(int row, int column) const {
    // Rows outside 1 to rowCount, columns past the last, and new rows without an id yet give no
    // index.
    if (row < 1 || row > tree_.rowCount() || column < 0 || column >= kTreeColumns)
        return {};
    const int id = idOfRow_[static_cast<std::size_t>(row)];
    return id != 0 ? indexOfId(id, column) : QModelIndex();
}

QModelIndex RestoreTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return {};
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= kTreeColumns)
        return {};
    const int holder = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    const int id = (*childrenOf(holder))[static_cast<std::size_t>(row)];
    return createIndex(row, column, static_cast<quintptr>(id));
}

QModelIndex RestoreTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !inOutline(child.internalId()))
        return {};
    return indexOfId(parentOf_[static_cast<std::size_t>(child.internalId())]);
}

int RestoreTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && (parent.column() != 0 || !inOutline(parent.internalId())))
        return 0;
    const int holder = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    const std::vector<int>* children = childrenOf(holder);
    return children ? static_cast<int>(children->size()) : 0;
}

int RestoreTreeModel::columnCount(const QModelIndex&) const {
    return kTreeColumns;
}

QVariant RestoreTreeModel::data(const QModelIndex& index, int role) const {
    const int r = index.isValid() ? rowOfId(index.internalId()) : 0;
    // An item whose row is gone, such as one awaiting its removal, shows nothing.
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
        return treeColumnCaption(section);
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
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    // A view that expands everything keeps a persistent index for each row that may hold
    // rows; every insert and removal walks them all.
    if (neverHolds(static_cast<int>(index.internalId())))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool RestoreTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = index.isValid() ? rowOfId(index.internalId()) : 0;
    if (role != Qt::CheckStateRole || index.column() != 0 || r < 1 || r > tree_.rowCount())
        return false;
    const auto offered = static_cast<Qt::CheckState>(value.toInt());
    RestoreCheckState state =
        offered == Qt::Checked ? RestoreCheckState::Checked : RestoreCheckState::Unchecked;
    // Example: a partly box offered Checked gives GreyChecked and one offered Unchecked gives
    // GreyUnchecked; any other box gets Checked for Checked and Unchecked for anything else.
    if (tree_.row(r).check == RestoreCheckState::Partly) {
        // A click on a partly box: the three-state values of the grid.
        state = offered == Qt::Checked            ? RestoreCheckState::GreyChecked
                : offered == Qt::PartiallyChecked ? RestoreCheckState::Partly
                                                  : RestoreCheckState::GreyUnchecked;
    }
    // This model stores nothing and emits nothing here; the row and state go to the page.
    page_.checkBoxClicked(r, state);
    return true;
}

} // namespace restore::ui
