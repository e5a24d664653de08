#pragma once
// The view of a TextGrid: a read-only table whose columns start at the widths the grid
// gives in characters, with the grid's hidden columns hidden; the last column takes the
// room left, and a cell whose text is cut shows the whole text as its tip. The current cell follows
// the grid both ways: the grid moves it (a new event line shown, a new record) and a
// click or a key moves the grid's, except into a column the grid refuses.

#include <QPixmap>
#include <QTableView>

namespace core {

class GridTableModel;
class TextGrid;

class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(TextGrid& grid, QWidget* parent = nullptr);

    TextGrid& grid() const;
    GridTableModel& gridModel() const { return *model_; }

    // A picture drawn behind the cells, centred; "" or a missing file removes it.
    void setBackgroundPicture(const QString& path);

signals:
    // A double click; the grid row under the mouse, 0 when there is none.
    void rowDoubleClicked(int gridRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyColumns();
    void fitLastColumn();
    void followGrid(int row, int column, bool scrollIntoView);
    void takeCurrent(const QModelIndex& current);

    GridTableModel* model_;
    QPixmap background_;
    int lastShown_ = -1; // the last column shown, which takes the room left
    bool fitting_ = false;
    bool following_ = false;
    bool followPending_ = false;
    bool scrollPending_ = false;
};

} // namespace core
