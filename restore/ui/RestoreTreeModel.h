#pragma once
// The Qt item model of the restore tree over its flat rows. The tree's outline comes from
// the rows' outline levels, as the grid drew it: a row holds the rows that follow it at a
// deeper level (top-level files and folders both stand at the top). Check boxes go to the
// page's check handler, never to Qt's own three-state logic. An index's internal id is
// its row number; when a restore inserts or removes rows the model re-lays itself out and
// moves the views' persistent indexes (expanded folders, the current row) along.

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
    void layOut();
    void moveRows(const std::vector<int>& movedTo);
    void checksChanged(int first, int last);

    RestorePageModel& page_;
    const RestoreTree& tree_;
    mutable RowIcons icons_;
    // The outline, indexed by row number (0 the invisible root).
    std::vector<int> parent_;     // the row that holds a row
    std::vector<int> position_;   // its place among the rows that row holds
    std::vector<int> childBegin_; // where a row's own rows start in children_
    std::vector<int> children_;
};

} // namespace restore::ui
