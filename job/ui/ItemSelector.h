#pragma once
// The item selector: an explorer-like window in which the user ticks files and folders and
// adds them to the job. A folder tree, a path box and a file list with a check box per
// item; Add runs the add-data window over the ticked items and the window stays open for
// more until Finish. "Previous folder" goes back through the folders left behind.

#include "job/FolderHistory.h"
#include "job/SelectorTicks.h"

#include <QDialog>

#include <functional>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace core {
class Launcher;
class ProgramContext;
} // namespace core

namespace job::ui {

class TickableFilesModel;

// The file list's view styles, in the order of the View menu.
enum class SelectorView { Thumbnails = 1, SmallIcons, LargeIcons, List, Report };

class ItemSelector final : public QDialog {
    Q_OBJECT

public:
    // addTicked: runs the add-data window over the ticked items of the list.
    // keptSize: the window's size when it was last closed in this program run (empty at
    // first); the selector reads and updates it.
    ItemSelector(const core::ProgramContext& context, core::Launcher& launcher,
                 std::function<void(TickableFilesModel&)> addTicked, QSize& keptSize,
                 QWidget* parent = nullptr);
    ~ItemSelector() override;

    // The folder shown ("" the desktop), with or without a record in the history.
    void showFolder(const QString& path, bool record = true);
    const QString& currentFolder() const { return current_; }
    void goPreviousFolder();
    void goUp();
    void chooseView(SelectorView view);
    void add();

    TickableFilesModel& files() const { return *model_; }
    const FolderHistory& history() const { return history_; }
    const SelectorTicks& ticks() const { return ticks_; }
    QCheckBox* selectAllBox() const { return selectAll_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* finishButton() const { return finish_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* newFolderButton() const { return newFolder_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QAbstractItemView* fileView() const;
    SelectorView currentView() const { return view_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTop();
    QWidget* buildBottom();
    void setUpViews();
    void navigatePathBox();
    void itemActivated(const QModelIndex& index);
    void userTicked(int item, bool ticked);
    void selectAllClicked();
    void makeNewFolder();
    void markCurrentView();
    void showButtons();

    const core::ProgramContext& context_;
    core::Launcher& launcher_;
    std::function<void(TickableFilesModel&)> addTicked_;
    QSize& keptSize_;
    TickableFilesModel* model_;
    QFileSystemModel* folders_;
    FolderHistory history_;
    SelectorTicks ticks_;
    QString current_;
    bool recording_ = false;
    bool activated_ = false;
    SelectorView view_ = SelectorView::Report;

    QLabel* searchLabel_ = nullptr;
    QComboBox* pathBox_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* newFolder_ = nullptr;
    QToolButton* viewButton_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QListView* iconView_ = nullptr;
    QTreeView* reportView_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace job::ui
