#include "restore/ui/RestoreTreeView.h"

#include "restore/RestorePageModel.h"
#include "restore/RestoreTexts.h"
#include "restore/ui/RestoreTreeModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace restore::ui {

namespace {

// Starting widths of the visible columns, in characters of the tree's font.
constexpr int kColumnChars[] = {34, 7, 11, 20, 22};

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
    const int charWidth = fontMetrics().averageCharWidth();
    for (int column = 0; column < kFirstHiddenColumn; ++column)
        header()->resizeSection(column, kColumnChars[column] * charWidth);
    for (int column = kFirstHiddenColumn; column < kTreeColumns; ++column)
        setColumnHidden(column, true);
    header()->setStretchLastSection(false);

    connect(&page, &RestorePageModel::rowRevealed, this, &RestoreTreeView::reveal);
    connect(&page, &RestorePageModel::expandAllRequested, this, &RestoreTreeView::expandEverything);
    connect(&page, &RestorePageModel::collapseAllRequested, this, &RestoreTreeView::collapseToTop);
    connect(&page, &RestorePageModel::treeFocusRequested, this,
            [this] { setFocus(Qt::OtherFocusReason); });
}

void RestoreTreeView::expandEverything() {
    setUpdatesEnabled(false);
    expandAll();
    setUpdatesEnabled(true);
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
    for (QModelIndex holder = cell.parent(); holder.isValid(); holder = holder.parent())
        expand(holder);
    setCurrentIndex(cell);
    scrollTo(cell);
}

bool RestoreTreeView::wider(const QModelIndex& index) const {
    const QString text = index.data().toString();
    return fontMetrics().horizontalAdvance(text) > columnWidth(index.column());
}

void RestoreTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    toolTip_ = current.isValid() ? TreeToolTip(page_.tree(), RestoreTreeModel::treeRow(current),
                                               current.column(), wider(current))
                                 : QString();
}

void RestoreTreeView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // A removed current row leaves no row current; Qt would make a neighbour current.
    const QModelIndex current = currentIndex();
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
    toolTip_.clear();
    QToolTip::hideText();
    QTreeView::scrollContentsBy(dx, dy);
}

} // namespace restore::ui
