#pragma once
// The Qt item model of the restore tree over its flat rows. The tree's outline comes from
// the rows' outline levels, as the grid drew it: a row holds the rows that follow it at a
// deeper level (top-level files and folders both stand at the top). Check boxes go to the
// page's check handler, never to Qt's own three-state logic. An index's internal id names
// its row and stays while rows are inserted and removed around it: a restore's piece rows
// go in and out as Qt inserts and removals, one per run of rows below one row, so a shown
// tree of a million rows keeps its expanded folders and current row and is not laid out
// anew for each. A change that would move rows below other rows re-lays the outline out.

#include "restore/ui/RowIcons.h"

#include <QAbstractItemModel>

#include <vector>

namespace restore {
class RestorePageModel;
class RestoreTree;
} // namespace restore

namespace restore::ui {

class RestoreTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit RestoreTreeModel(RestorePageModel& page, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The tree row (1 and on) of an index, 0 for none; and the index of a tree row.
    static int treeRow(const QModelIndex& index);
    QModelIndex indexOfRow(int row, int column = 0) const;

private:
    // Rows inserted below other rows, one run after another.
    struct InsertedRun {
        int first = 0; // tree rows, numbered as they stand now
        int last = 0;
        int holder = 0; // the id of the row it goes below, 0 the root
        int after = 0;  // the id of the holder's row it follows, 0 for its first place
    };

    void layOut();
    void moveRows(const std::vector<int>& movedTo);
    bool insertRuns();
    bool removeRuns();
    void layOutMoved();
    void checksChanged(int first, int last);

    int rowOfId(std::size_t id) const;
    // Until its removal is over an item stays in the outline, though its row is gone.
    bool inOutline(std::size_t id) const;
    int depthOfId(int id) const;
    // A row that holds nothing and is no folder is told to the views as never holding rows.
    bool neverHolds(int id) const;
    QModelIndex indexOfId(int id, int column = 0) const;
    std::vector<int>& childrenOf(int id);
    const std::vector<int>* childrenOf(int id) const;
    void renumberChildren(int holder, std::size_t from);
    int newId();
    void releaseSubtree(int id);

    RestorePageModel& page_;
    const RestoreTree& tree_;
    mutable RowIcons icons_;
    // Ids, 0 the invisible root; after a build or a re-layout a row's id is its row number.
    std::vector<int> idOfRow_; // by tree row
    std::vector<int> rowOfId_; // by id: its tree row, 0 while it names none
    std::vector<int> freeIds_;
    // The outline, by id.
    std::vector<int> parentOf_;    // the item that holds an item
    std::vector<int> positionOf_;  // its place among the items its holder holds
    std::vector<int> childListOf_; // its own items' list in childLists_, -1 while it has none
    std::vector<std::vector<int>> childLists_;
};

} // namespace restore::ui
