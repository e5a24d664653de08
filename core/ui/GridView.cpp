/*
 * Sets up a read-only, one-row-selection table over a GridTableModel and keeps its current cell in
 * step with the grid's both ways. followGrid moves the view when the grid moves, and waits for the
 * model's caughtUp when the row is not taken in yet. takeCurrent hands a user's move back to the
 * grid, and following_ keeps the two from echoing each other. applyColumns takes widths and hidden
 * columns from the grid, and fitLastColumn stretches the last shown column whenever sizes or the
 * viewport change.
 */
#include "core/ui/GridView.h"

#include "core/grids/TextGrid.h"
#include "core/ui/GridTableModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace core {

GridView::GridView(TextGrid& grid, QWidget* parent)
    : QTableView(parent), model_(new GridTableModel(grid, this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // One fixed height for every row: a million rows cost no per-row layout.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    // Twips are 1440 to the inch, so 300 twips at 96 dpi give a 20-pixel header; a caption height
    // of zero keeps the header's own height.
    if (grid.captionHeightTwips() > 0)
        horizontalHeader()->setFixedHeight(grid.captionHeightTwips() * logicalDpiY() / 1440);
    applyColumns();

    connect(&grid, &TextGrid::columnsChanged, this, &GridView::applyColumns);
    // An empty list has nothing to scroll to: no horizontal scroll bar under its captions.
    const auto followRows = [this] {
        setHorizontalScrollBarPolicy(model_->rowCount() == 0 ? Qt::ScrollBarAlwaysOff
                                                             : Qt::ScrollBarAsNeeded);
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, followRows);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, followRows);
    connect(model_, &QAbstractItemModel::modelReset, this, followRows);
    followRows();
    // A resize of any other column re-fits the last one; the last column's own resizes, including
    // the ones fitLastColumn makes, are left alone.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != lastShown_)
            fitLastColumn();
    });
    connect(&grid, &TextGrid::currentCellChanged, this, &GridView::followGrid);
    // Applies a current cell that came before its row was taken in, and scrolls to it if any of
    // the deferred calls asked for that.
    connect(model_, &GridTableModel::caughtUp, this, [this] {
        if (followPending_)
            followGrid(this->grid().currentRow(), this->grid().currentColumn(), scrollPending_);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { takeCurrent(current); });
    followGrid(grid.currentRow(), grid.currentColumn(), false);
}

TextGrid& GridView::grid() const {
    return model_->grid();
}

void GridView::applyColumns() {
    const TextGrid& grid = this->grid();
    const int charWidth = fontMetrics().averageCharWidth();
    int lastShown = -1;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const GridColumn spec = grid.column(column);
        setColumnHidden(column, spec.hidden);
        if (!spec.hidden)
            lastShown = column;
        // Example: 10 characters at an average of 7 pixels give 78 pixels. A width of 0 keeps the
        // column's present width.
        if (spec.widthChars > 0)
            setColumnWidth(column, spec.widthChars * charWidth + 8);
    }
    lastShown_ = lastShown;
    fitLastColumn();
}

void GridView::fitLastColumn() {
    // The last column takes the room left: no gap after the last header and, while the
    // other columns fit, no horizontal scroll bar; never narrower than its caption.
    if (lastShown_ < 0 || fitting_)
        return;
    QHeaderView* header = horizontalHeader();
    int others = 0;
    // Example: a viewport of 600, other shown columns of 450 and a caption needing 64 plus 16 give
    // the last column 150; at a viewport of 500 it stays at 80, wider than the room left.
    for (int column = 0; column < lastShown_; ++column)
        others += isColumnHidden(column) ? 0 : header->sectionSize(column);
    const QString title = model()->headerData(lastShown_, Qt::Horizontal).toString();
    const int caption = header->fontMetrics().horizontalAdvance(title) + 16;
    const int width = qMax(viewport()->width() - others, caption);
    if (header->sectionSize(lastShown_) == width)
        return;
    // fitting_ makes any fitLastColumn call set off by this resize, such as one from a scroll bar
    // coming or going, return at once.
    fitting_ = true;
    header->resizeSection(lastShown_, width);
    fitting_ = false;
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) { // also when a scroll bar comes or goes
        const bool handled = QTableView::viewportEvent(event);
        fitLastColumn();
        return handled;
    }
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A cell whose text is cut shows the whole text as its tip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = visualRect(index);
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (index.isValid() && !text.isEmpty() &&
        viewport()->fontMetrics().horizontalAdvance(text) + margin > cell.width()) {
        QToolTip::showText(help->globalPos(), text, viewport(), cell);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void GridView::followGrid(int row, int column, bool scrollIntoView) {
    // Row 0 means no current row and is applied at once. A deferred call only records the wish,
    // and one deferred call asking to scroll is enough.
    if (row > 0 && !model_->hasTakenIn(row)) { // once the model has the row
        followPending_ = true;
        scrollPending_ = scrollPending_ || scrollIntoView;
        return;
    }
    followPending_ = false;
    scrollPending_ = false;
    // Keeps takeCurrent from sending the currentChanged this causes back to the grid.
    following_ = true;
    const QModelIndex index = model_->index(model_->modelRow(row), column);
    // A hidden row has model row -1, so the index is invalid and the selection stays; only row 0
    // clears it.
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    else if (row == 0)
        selectionModel()->clear();
    if (index.isValid() && scrollIntoView)
        scrollTo(index);
    following_ = false;
}

void GridView::takeCurrent(const QModelIndex& current) {
    if (following_ || !current.isValid())
        return;
    grid().setCurrentCell(model_->gridRow(current.row()), current.column());
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // A click into a column the current cell may not stand in changes nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !grid().acceptsCurrentColumn(index.column())) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A move into a refused column lands on the next column of that row that takes it.
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (!target.isValid() || grid().acceptsCurrentColumn(target.column()))
        return target;
    // The search always goes rightwards and skips hidden columns. A move onto refused column 3
    // tries columns 4, 5 and on in the target row; if none takes it, the cursor stays put.
    for (int column = target.column() + 1; column < model_->columnCount(); ++column) {
        if (!isColumnHidden(column) && grid().acceptsCurrentColumn(column))
            return model_->index(target.row(), column);
    }
    return currentIndex();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Read before the base handler runs; a spot below the last row gives -1, which is reported as
    // grid row 0.
    const int modelRow = rowAt(event->position().toPoint().y());
    QTableView::mouseDoubleClickEvent(event);
    emit rowDoubleClicked(modelRow < 0 ? 0 : model_->gridRow(modelRow));
}

void GridView::setBackgroundPicture(const QString& path) {
    // A missing or unreadable file gives a null pixmap, which paintEvent skips.
    background_ = path.isEmpty() ? QPixmap() : QPixmap(path);
    viewport()->update();
}

void GridView::paintEvent(QPaintEvent* event) {
    if (!background_.isNull()) {
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        // The table paints after this painter closes, on top of the picture; a picture larger than
        // the viewport is clipped.
        painter.drawPixmap(area.center() - background_.rect().center(), background_);
    }
    QTableView::paintEvent(event);
}

} // namespace core
