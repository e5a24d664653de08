#pragma once
// A TextGrid as a Qt table model: the caption row becomes the horizontal header, the
// data rows the model's rows, and hidden rows are left out of the model altogether, so
// a view never lays out rows nobody sees. Text colours and backgrounds are given as the
// foreground and background roles.
//
// Rows appended at the end are taken in together a moment later (kCatchUpInterval):
// an action writes a line and lets events through after every step, and a repaint per
// line would cost far more than the line. Every other change is taken in at once.

#include "core/grids/TextGrid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTimer>

#include <chrono>

#include <vector>

namespace core {

class GridTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCatchUpInterval{40};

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

    // Whether the model has taken in a grid row yet (hidden or not).
    bool hasTakenIn(int gridRow) const { return gridRow <= takenIn_; }

    // Takes in the appended rows now.
    void catchUp();

signals:
    // The appended rows were taken in.
    void caughtUp();

private:
    void gridRowsInserted(int first, int last);
    void gridRowsAboutToBeRemoved(int first, int last);
    void gridRowsRemoved(int first, int last);
    void gridReset();
    void gridRowsChanged(int first, int last);
    void rebuildShown();

    QPointer<TextGrid> grid_;
    std::vector<int> shown_; // the grid rows the model shows, ascending
    int takenIn_ = 0;        // grid rows 1..takenIn_ are taken in; later ones wait
    QTimer catchUpTimer_;
    bool removing_ = false;
    std::size_t removeBegin_ = 0;
    std::size_t removeEnd_ = 0;
    int removedTakenIn_ = 0;
};

} // namespace core
