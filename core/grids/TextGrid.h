#pragma once
// A grid of text cells as the windows show it: row 0 holds the column captions and data
// rows start at 1, so the row arithmetic of the records ("more than 201 rows", "row r
// of the output grid") reads as it is written. Every list of the action pages and of
// the start page is one of these; views, print and export read them through this class.
//
// Subclasses own their rows. They announce every change through the signals below, the
// "about to" signal before the rows change and the other one after; a row's hidden flag
// changes only when the row is inserted or with a reset.

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace core {

enum class ColumnAlign { Default, Left, Centre, Right };

struct GridColumn {
    QString caption;
    ColumnAlign align = ColumnAlign::Left;
    int widthChars = 0; // initial width in characters of the grid font; 0 takes the rest
    bool hidden = false;
};

// Colours are 24-bit values 0xRRGGBB.
struct CellStyle {
    std::optional<std::uint32_t> text;
    std::optional<std::uint32_t> background;
};

class TextGrid : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Rows with the caption row: 1 for a grid without records.
    int rows() const { return dataRows() + 1; }
    bool hasRecords() const { return dataRows() > 0; }
    virtual int dataRows() const = 0;

    virtual int columnCount() const = 0;
    virtual GridColumn column(int column) const = 0;

    // Row 0 gives the captions; a cell outside the grid gives "".
    QString text(int row, int column) const;

    virtual bool isRowHidden(int row) const;
    virtual CellStyle cellStyle(int row, int column) const;

    // Height of the caption row in twips; 0 leaves it to the view.
    virtual int captionHeightTwips() const { return 0; }

    // The current cell; row 0 means none. A row beyond the records or a column the grid
    // refuses leaves it where it is and answers false.
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }
    bool setCurrentCell(int row, int column);

    // Makes the cell current and asks the views to scroll it into view.
    void showCell(int row, int column);

    // Whether the current cell may stand in the column at all.
    virtual bool acceptsCurrentColumn(int /*column*/) const { return true; }

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void aboutToReset();
    void resetDone();
    void rowsChanged(int first, int last); // cell texts or styles
    void columnsChanged();                 // captions or hidden columns
    void currentCellChanged(int row, int column, bool scrollIntoView);

protected:
    // The text of a data row's cell; row in 1..dataRows(), column in range.
    virtual QString dataText(int row, int column) const = 0;

    // Subclasses bracket their changes with these; they keep the current cell on the
    // row it stood on and tell the views.
    void beginInsertRows(int first, int last);
    void endInsertRows(int first, int last);
    void beginRemoveRows(int first, int last);
    void endRemoveRows(int first, int last);
    void beginReset();
    void endReset();

private:
    void moveCurrent(int row, int column, bool scroll);

    int currentRow_ = 0;
    int currentColumn_ = 0;
};

} // namespace core
