#pragma once
// The contents grid: the job's items with their icons, sortable by a header click,
// the Name on Disc editable, the include-subfolder boxes clickable, files droppable.
// The rules are the contents commands'; the grid keeps its current row in step with
// the job's.

#include "job/JobViewRequest.h"

#include <QTableView>

namespace job {
class BackupJob;
class ContentsCommands;
class ContentsTableModel;
} // namespace job

namespace job::ui {

class ContentsLookProxy;
class NameEditDelegate;

class ContentsView final : public QTableView {
    Q_OBJECT

public:
    ContentsView(BackupJob& job, ContentsCommands& commands, const QString& invalidNameChars,
                 QWidget* parent = nullptr);
    ~ContentsView() override;

    // The rename command: the current row's Name on Disc editor, caret at the start.
    void startRename();

signals:
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void selectItemRow(int row);
    void onViewRequest(JobViewRequest request, int row);
    void onHeaderClicked(int section);

    BackupJob& job_;
    ContentsCommands& commands_;
    ContentsTableModel* model_;
    ContentsLookProxy* look_;
    NameEditDelegate* delegate_;
    bool syncing_ = false;
};

} // namespace job::ui
