/*
 * Shows the job's contents through ContentsTableModel, wrapped in ContentsLookProxy, with
 * NameEditDelegate editing the names. The current row runs both ways: the user's row changes set
 * the job's current item, and the model's contentsCurrentChanged selects that row in the grid,
 * while syncing_ stops the echo. Header clicks, the Delete key and dropped files go to
 * ContentsCommands. A right click is passed on as a signal. The job's view requests (focus,
 * scroll, edit a name) are carried out here.
 */
#include "job/ui/ContentsView.h"

#include "job/BackupJob.h"
#include "job/ContentsCommands.h"
#include "job/ContentsTableModel.h"
#include "job/ui/ContentsLookProxy.h"
#include "job/ui/NameEditDelegate.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace job::ui {

namespace {

// Returns only the local file paths. A null data pointer, data without URLs, or only remote URLs
// give an empty list, and that is what makes the drag handlers refuse the drag.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

ContentsView::ContentsView(BackupJob& job, ContentsCommands& commands,
                           const QString& invalidNameChars, QWidget* parent)
    : QTableView(parent), job_(job), commands_(commands),
      model_(new ContentsTableModel(job.contents(), &commands, this)),
      look_(new ContentsLookProxy(this)), delegate_(new NameEditDelegate(invalidNameChars, this)) {
    // The identity proxy keeps the model's row numbers, so a row from the job can be used directly
    // on look_.
    look_->setSourceModel(model_);
    setModel(look_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The view does not sort rows itself: a header click asks the commands to reorder the job's
    // contents.
    setSortingEnabled(false);
    setWordWrap(false);
    setAcceptDrops(true);
    // Files can be dropped in from outside, but the grid's own rows cannot be dragged.
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->resizeSection(static_cast<int>(ContentsColumn::Name), 240);
    header->resizeSection(static_cast<int>(ContentsColumn::Type), 140);
    header->resizeSection(static_cast<int>(ContentsColumn::Modified), 130);
    header->resizeSection(static_cast<int>(ContentsColumn::IncludeSubfolders), 70);
    header->setMinimumHeight(2 * fontMetrics().height() + 8); // "Include" over "subfolder"

    connect(header, &QHeaderView::sectionClicked, this, &ContentsView::onHeaderClicked);
    // Sends only the user's changes to the job. While selectItemRow is moving the row for the job,
    // syncing_ keeps that move from being sent back. An empty index sets the job's current item to
    // -1.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!syncing_)
                    job_.contents().setCurrent(current.isValid() ? current.row() : -1);
            });
    connect(model_, &ContentsTableModel::contentsCurrentChanged, this,
            &ContentsView::selectItemRow);
    connect(&job_, &BackupJob::viewRequested, this, &ContentsView::onViewRequest);
}

ContentsView::~ContentsView() = default;

// A row of -1 clears the selection. The early return covers a row that is already current and
// selected, and the case where nothing is current and -1 is asked for.
void ContentsView::selectItemRow(int row) {
    const QModelIndex wanted =
        row >= 0 ? look_->index(row, static_cast<int>(ContentsColumn::Name)) : QModelIndex();
    if (currentIndex().row() == wanted.row() && (row < 0 || selectionModel()->isRowSelected(row)))
        return;
    syncing_ = true;
    // ClearAndSelect with Rows makes the whole row the only selection.
    if (wanted.isValid())
        selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
    syncing_ = false;
}

void ContentsView::startRename() {
    const int row = job_.contents().current();
    // With no current item there is nothing to rename.
    if (row < 0)
        return;
    setFocus();
    const QModelIndex name = look_->index(row, static_cast<int>(ContentsColumn::Name));
    // NoUpdate moves the current index to the Name cell without touching the selection, so edit()
    // opens that cell.
    selectionModel()->setCurrentIndex(name, QItemSelectionModel::NoUpdate);
    edit(name);
    // If an editor opened, its text is left unselected with the caret before the first character.
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(name))) {
        editor->deselect();
        editor->setCursorPosition(0);
    }
}

void ContentsView::onViewRequest(JobViewRequest request, int row) {
    switch (request) {
    case JobViewRequest::FocusContents:
        setFocus();
        break;
    case JobViewRequest::ScrollToRow:
        // Rows outside the grid's range are ignored.
        if (row >= 0 && row < look_->rowCount())
            scrollTo(look_->index(row, static_cast<int>(ContentsColumn::Name)));
        break;
    case JobViewRequest::EditName:
        if (row >= 0 && row < look_->rowCount()) {
            // After the message box has closed and this edit has ended.
            QMetaObject::invokeMethod(
                this,
                [this, row] {
                    // Checked again because rows may have been removed before the queued call
                    // runs.
                    if (row < look_->rowCount())
                        edit(look_->index(row, static_cast<int>(ContentsColumn::Name)));
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
}

void ContentsView::onHeaderClicked(int section) {
    // An empty result means nothing was sorted, and the header's indicator is left as it was.
    const auto ascending = commands_.sortBy(static_cast<ContentsColumn>(section));
    if (!ascending)
        return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(section,
                                         *ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ContentsView::keyPressEvent(QKeyEvent* event) {
    // Outside editing, Delete goes to the commands; inside the name editor it still deletes
    // characters.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        commands_.deleteKey();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ContentsView::contextMenuEvent(QContextMenuEvent* event) {
    // The grid shows no menu of its own; whoever listens to the signal does.
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void ContentsView::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts only a drag that carries at least one local file.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ContentsView::dragMoveEvent(QDragMoveEvent* event) {
    // Repeats the entry test on each move, so the drag stays accepted while it passes over the
    // rows.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ContentsView::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    // In a mixed drop, only the local paths reach the commands; remote URLs are left out.
    event->acceptProposedAction();
    commands_.filesDropped(paths);
}

} // namespace job::ui
