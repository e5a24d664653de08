#pragma once
// A TextGrid as a Qt table model: the caption row becomes the horizontal header, the
// data rows the model's rows, and hidden rows are left out of the model altogether, so
// a view never lays out rows nobody sees. Text colours and backgrounds are given as the
// foreground and background roles.

#include "core/TextGrid.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

namespace core {

class GridTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridTableModel(TextGrid& grid, QObject* parent = nullptr);

    TextGrid& grid() const { return *grid_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The grid row of a model row (0 for none), and the model row of a grid row (-1
    // when it is hidden or outside the grid).
    int gridRow(int modelRow) const;
    int modelRow(int gridRow) const;

private:
    void gridRowsInserted(int first, int last);
    void gridRowsAboutToBeRemoved(int first, int last);
    void gridRowsRemoved(int first, int last);
    void gridReset();
    void gridRowsChanged(int first, int last);
    void rebuildShown();

    QPointer<TextGrid> grid_;
    std::vector<int> shown_; // the grid rows the model shows, ascending
    bool removing_ = false;
    std::size_t removeBegin_ = 0;
    std::size_t removeEnd_ = 0;
};

} // namespace core
