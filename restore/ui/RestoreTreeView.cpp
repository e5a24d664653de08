/*
 * Shows the restore tree model in a tree view that hides the trailing columns, stretches the name
 * column and sizes the others to their widest texts, fitting them again after a reset or a font or
 * style change. The page's signals reveal a row, expand or collapse everything and focus the tree.
 * A tooltip is built once per current cell and shown only while the pointer is over the current
 * row; moving off it or scrolling clears it.
 */
#include "restore/ui/RestoreTreeView.h"

#include "restore/RestorePageModel.h"
#include "restore/RestoreTexts.h"
#include "restore/TreeColumnTexts.h"
#include "restore/ui/RestoreTreeModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>

namespace restore::ui {

namespace {

// A type name wider than this many characters is cut (its tooltip shows it whole), so that
// an odd long one does not take the names' room.
constexpr int kWidestTypeChars = 32;

} // namespace

RestoreTreeView::RestoreTreeView(RestorePageModel& page, QWidget* parent)
    : QTreeView(parent), page_(page), model_(new RestoreTreeModel(page, this)) {
    setObjectName(QStringLiteral("vsRestore"));
    setModel(model_);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    viewport()->setMouseTracking(true);
    // Columns from kFirstHiddenColumn on stay hidden; fitColumnsToContent sizes only columns 1 up
    // to it.
    for (int column = kFirstHiddenColumn; column < kTreeColumns; ++column)
        setColumnHidden(column, true);
    header()->setStretchLastSection(false);
    // The name takes the room the other columns leave, at every size of the tree.
    header()->setSectionResizeMode(static_cast<int>(TreeColumn::Name), QHeaderView::Stretch);
    fitColumnsToContent();
    // A reset brings new rows, so the widest texts are measured again.
    connect(model_, &QAbstractItemModel::modelReset, this, &RestoreTreeView::fitColumnsToContent);

    connect(&page, &RestorePageModel::rowRevealed, this, &RestoreTreeView::reveal);
    connect(&page, &RestorePageModel::expandAllRequested, this, &RestoreTreeView::expandEverything);
    connect(&page, &RestorePageModel::collapseAllRequested, this, &RestoreTreeView::collapseToTop);
    connect(&page, &RestorePageModel::treeFocusRequested, this,
            [this] { setFocus(Qt::OtherFocusReason); });
}

void RestoreTreeView::expandEverything() {
    // Updates stay off during expandAll so the view is painted once, after every folder is open.
    setUpdatesEnabled(false);
    expandAll();
    setUpdatesEnabled(true);
    // With rows, the current row is scrolled into view at its name column.
    if (page_.tree().hasRows())
        scrollTo(currentIndex().siblingAtColumn(0));
    setFocus(Qt::OtherFocusReason);
}

void RestoreTreeView::collapseToTop() {
    // Every folder opened later shows its own folders collapsed.
    setUpdatesEnabled(false);
    collapseAll();
    setUpdatesEnabled(true);
    if (page_.tree().hasRows()) {
        const QModelIndex first = model_->indexOfRow(1);
        setCurrentIndex(first);
        scrollTo(first);
    }
    setFocus(Qt::OtherFocusReason);
}

void RestoreTreeView::reveal(int row) {
    const QModelIndex cell = model_->indexOfRow(row);
    // Expands each holder from the nearest up, so the row is shown; a row without an index expands
    // nothing.
    for (QModelIndex holder = cell.parent(); holder.isValid(); holder = holder.parent())
        expand(holder);
    setCurrentIndex(cell);
    scrollTo(cell);
}

void RestoreTreeView::fitColumnsToContent() {
    const TreeColumnTexts texts = widestColumnTexts(page_.tree());
    // A text measured as the item delegate sizes a cell that shows it.
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    cell.features |= QStyleOptionViewItem::HasDisplay;
    // Column 0, the name, is skipped because it stretches. Each column's width is the largest of
    // its header hint, the rows in view and every widest text measured as a cell.
    for (int column = 1; column < kFirstHiddenColumn; ++column) {
        int width = std::max(header()->sectionSizeHint(column),
                             sizeHintForColumn(column)); // the rows in view, icons included
        for (const QString& text : texts[static_cast<std::size_t>(column)]) {
            cell.text = text;
            width = std::max(
                width, style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, {}, this).width());
        }
        if (column == static_cast<int>(TreeColumn::Type))
            width = std::min(width, kWidestTypeChars * fontMetrics().averageCharWidth());
        header()->resizeSection(column, width);
    }
}

void RestoreTreeView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // New metrics change every measured width, so the columns are fitted again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumnsToContent();
}

bool RestoreTreeView::wider(const QModelIndex& index) const {
    const QString text = index.data().toString();
    // Compares the display text's advance with the column width; the tooltip builder receives the
    // result.
    return fontMetrics().horizontalAdvance(text) > columnWidth(index.column());
}

void RestoreTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // The tooltip is built once per change of the current cell, not on each hover, and is empty
    // without a current cell.
    toolTip_ = current.isValid() ? treeToolTip(page_.tree(), RestoreTreeModel::treeRow(current),
                                               current.column(), wider(current))
                                 : QString();
}

void RestoreTreeView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // A removed current row leaves no row current; Qt would make a neighbour current.
    const QModelIndex current = currentIndex();
    // Only a current cell under the same parent within the removed range counts.
    if (current.isValid() && current.row() >= start && current.row() <= end &&
        current.parent() == parent)
        selectionModel()->clearCurrentIndex();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

bool RestoreTreeView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex under = indexAt(help->pos());
    // Any column of the current row shows the stored tooltip; elsewhere, or with none stored, it
    // is hidden. Returning true keeps the view's own item tooltip from showing.
    if (!toolTip_.isEmpty() && under.isValid() &&
        RestoreTreeModel::treeRow(under) == RestoreTreeModel::treeRow(currentIndex()))
        QToolTip::showText(help->globalPos(), toolTip_, viewport());
    else
        QToolTip::hideText();
    return true;
}

void RestoreTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex under = indexAt(event->position().toPoint());
    if (RestoreTreeModel::treeRow(under) != RestoreTreeModel::treeRow(currentIndex()))
        toolTip_.clear();
    QTreeView::mouseMoveEvent(event);
}

void RestoreTreeView::scrollContentsBy(int dx, int dy) {
    // Scrolling moves cells under the pointer, so the tooltip is dropped and hidden.
    toolTip_.clear();
    QToolTip::hideText();
    QTreeView::scrollContentsBy(dx, dy);
}

} // namespace restore::ui
