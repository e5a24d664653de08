/*
 * Dialog for browsing folders and ticking items to hand on for backup. Every move, whether from
 * the folder tree, path box, Up, Previous or a double-clicked folder, ends in showFolder. It
 * points the TickableFilesModel at the folder, re-roots both file views, records the folder left
 * and tells ticks_ of the change. Ticks from the model pass through userTicked to ticks_, and
 * showButtons mirrors its state onto Add and Select ALL. Add passes the model to the caller's
 * addTicked callback; done writes the size back to the caller's keptSize and saves the folder
 * shown.
 */
#include "job/ui/ItemSelector.h"

#include "core/files/FileHelpers.h"
#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/system/HelpTopics.h"
#include "core/texts/PathParts.h"
#include "job/ui/TickableFilesModel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace job::ui {

namespace {

constexpr QSize kMinimumSize{600, 400};
constexpr QSize kFirstSize{800, 560};
// A kept width this close to the screen's (in twips) opens the selector maximised.
constexpr double kMaximiseMarginTwips = 350;
// Added items are moved this far (twips) beyond the window's own size out of sight.
constexpr double kOutOfSightTwips = 100;

// The empty path is the top level, shown in the path box under this name; Up and New folder are
// off there.
const QString kDesktopName = QStringLiteral("Desktop");

// There are 1440 twips to an inch, so 350 twips at 96 dpi is 350 * 96 / 1440 = 23.3, rounded to 23
// px; 96 dpi is assumed when the widget has no screen.
int twipsToPixels(double twips, const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

// The folder the selector opens: the one it showed when it was last closed, else the
// home folder.
QString startFolder(const QString& settingsFile) {
    // A saved folder that is empty or no longer exists falls back to the home folder, then to the
    // root.
    const QString saved = core::IniFile::load(settingsFile).readText(core::kKeyBrowserDefault);
    if (core::isExistingDirectory(saved))
        return saved;
    return core::isExistingDirectory(QDir::homePath()) ? QDir::homePath() : QDir::rootPath();
}

struct ViewItem {
    SelectorView view;
    QString caption;
};

// The menu order of the view choices; each action stores its view as an int, which markCurrentView
// matches against view_.
const std::array<ViewItem, 5>& viewItems() {
    static const std::array<ViewItem, 5> items{{
        {SelectorView::Thumbnails, QStringLiteral("T&humbnails")},
        {SelectorView::SmallIcons, QStringLiteral("&Small Icon")},
        {SelectorView::LargeIcons, QStringLiteral("Large Ico&n")},
        {SelectorView::List, QStringLiteral("&List")},
        {SelectorView::Report, QStringLiteral("&Report")},
    }};
    return items;
}

// Unchecked and any unlisted value map to Qt::Unchecked.
Qt::CheckState checkStateOf(SelectAllState state) {
    switch (state) {
    case SelectAllState::Checked:
        return Qt::Checked;
    case SelectAllState::Grey:
        return Qt::PartiallyChecked;
    case SelectAllState::Unchecked:
        break;
    }
    return Qt::Unchecked;
}

} // namespace

// keptSize is the caller's own object, read here and overwritten in done, so the size carries from
// one opening to the next.
ItemSelector::ItemSelector(const core::ProgramContext& context, core::Launcher& launcher,
                           std::function<void(TickableFilesModel&)> addTicked, QSize& keptSize,
                           QWidget* parent)
    : QDialog(parent), context_(context), launcher_(launcher), addTicked_(std::move(addTicked)),
      keptSize_(keptSize), model_(new TickableFilesModel(this)),
      folders_(new QFileSystemModel(this)), ticks_(*model_) {
    setWindowTitle(QStringLiteral("Hoardwell to DVD - Backup Item Selector"));
    setMinimumSize(kMinimumSize);
    // A zero or negative kept size means none was kept, so the 800 by 560 first size is used.
    if (keptSize_.width() <= 0 || keptSize_.height() <= 0)
        keptSize_ = kFirstSize;
    resize(keptSize_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop(), 1);
    layout->addWidget(buildBottom());
    setUpViews();

    connect(model_, &TickableFilesModel::userTicked, this, &ItemSelector::userTicked);
    // After the model lists a folder, ticks_ updates its counts before the buttons are refreshed
    // from it.
    connect(model_, &TickableFilesModel::itemsListed, this, [this] {
        ticks_.itemsListed();
        showButtons();
    });

    // The first folder shown is not recorded.
    showFolder(startFolder(context_.settingsFile()));
    // Previous stays off until a folder has been left, and Add stays off until ticks_ enables it.
    previous_->setEnabled(false);
    add_->setEnabled(false);
}

ItemSelector::~ItemSelector() = default;

QWidget* ItemSelector::buildTop() {
    auto* top = new QWidget(this);
    searchLabel_ = new QLabel(QStringLiteral("Search:"), top);
    searchLabel_->installEventFilter(this); // a click gives the path box the focus
    pathBox_ = new QComboBox(top);
    pathBox_->setEditable(true);
    pathBox_->setInsertPolicy(QComboBox::NoInsert);
    // Each entry's data holds its path, the Desktop entry an empty one; activation compares the
    // data, not the shown text.
    pathBox_->addItem(kDesktopName, QString());
    pathBox_->addItem(QDir::homePath(), QDir::homePath());
    pathBox_->addItem(QDir::rootPath(), QDir::rootPath());
    connect(pathBox_, &QComboBox::activated, this, [this](int entry) {
        const QString path = pathBox_->itemData(entry).toString();
        if (path != current_)
            showFolder(path);
    });
    // Typed text is only acted on when Return is pressed.
    connect(pathBox_->lineEdit(), &QLineEdit::returnPressed, this, &ItemSelector::navigatePathBox);

    const auto tool = [top](const QString& text, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(top);
        button->setText(text);
        button->setToolTip(text);
        button->setIcon(top->style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    previous_ = tool(QStringLiteral("Previous folder"), QStyle::SP_ArrowBack);
    up_ = tool(QStringLiteral("Up"), QStyle::SP_FileDialogToParent);
    newFolder_ = tool(QStringLiteral("New folder"), QStyle::SP_FileDialogNewFolder);
    viewButton_ = tool(QStringLiteral("View"), QStyle::SP_FileDialogDetailedView);
    // A click opens the view menu at once instead of acting as a button.
    viewButton_->setPopupMode(QToolButton::InstantPopup);
    viewMenu_ = new QMenu(viewButton_);
    // Group actions are exclusive by default, so only one view is checked at a time.
    auto* group = new QActionGroup(viewMenu_);
    for (const ViewItem& item : viewItems()) {
        QAction* action = viewMenu_->addAction(item.caption);
        action->setCheckable(true);
        action->setData(static_cast<int>(item.view));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, view = item.view] { chooseView(view); });
    }
    viewButton_->setMenu(viewMenu_);
    connect(viewMenu_, &QMenu::aboutToShow, this, &ItemSelector::markCurrentView);
    markCurrentView();
    // Each tool button first gives the file list the focus.
    connect(previous_, &QToolButton::clicked, this, [this] {
        fileView()->setFocus();
        goPreviousFolder();
    });
    connect(up_, &QToolButton::clicked, this, [this] {
        fileView()->setFocus();
        goUp();
    });
    connect(newFolder_, &QToolButton::clicked, this, [this] {
        fileView()->setFocus();
        makeNewFolder();
    });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(searchLabel_);
    pathRow->addWidget(pathBox_, 1);
    for (QToolButton* button : {previous_, up_, newFolder_, viewButton_})
        pathRow->addWidget(button);

    folderTree_ = new QTreeView(top);
    iconView_ = new QListView(top);
    reportView_ = new QTreeView(top);
    views_ = new QStackedWidget(top);
    views_->addWidget(iconView_);
    views_->addWidget(reportView_);
    auto* split = new QSplitter(top);
    split->addWidget(folderTree_);
    split->addWidget(views_);
    // The file views get three times the folder tree's share of any extra width.
    split->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pathRow);
    layout->addWidget(split, 1);
    return top;
}

QWidget* ItemSelector::buildBottom() {
    auto* bottom = new QWidget(this);
    selectAll_ = new QCheckBox(QStringLiteral("Select &ALL"), bottom);
    finish_ = new QPushButton(QStringLiteral("&Finish"), bottom);
    add_ = new QPushButton(QStringLiteral("A&dd"), bottom);
    // Without auto-default, Return typed in the path box is not taken as a press of Finish or Add.
    for (QPushButton* button : {finish_, add_})
        button->setAutoDefault(false);
    // clicked fires only on user clicks, not on the state changes showButtons makes.
    connect(selectAll_, &QCheckBox::clicked, this, &ItemSelector::selectAllClicked);
    connect(finish_, &QPushButton::clicked, this, &QDialog::accept);
    connect(add_, &QPushButton::clicked, this, &ItemSelector::add);
    auto* layout = new QHBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(selectAll_);
    layout->addStretch(1);
    layout->addWidget(finish_);
    layout->addWidget(add_);
    return bottom;
}

void ItemSelector::setUpViews() {
    // The tree lists folders only, hidden ones included, without the . and .. entries.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setRootPath(QDir::rootPath());
    folderTree_->setModel(folders_);
    // The root is made from its parent's index so that the root folder itself shows as a top item.
    folderTree_->setRootIndex(folders_->index(QDir::rootPath()).parent());
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->setHeaderHidden(true);
    folderTree_->setSortingEnabled(true);
    folderTree_->sortByColumn(0, Qt::AscendingOrder);
    connect(folderTree_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const QString path = folders_->filePath(index);
        if (path != current_)
            showFolder(path);
    });

    iconView_->setModel(model_);
    reportView_->setModel(model_);
    // Both views share one selection, so userTicked can read it from the icon view whichever view
    // is showing.
    reportView_->setSelectionModel(iconView_->selectionModel());
    reportView_->setRootIsDecorated(false);
    reportView_->setItemsExpandable(false);
    reportView_->setUniformRowHeights(true);
    reportView_->setSortingEnabled(true);
    reportView_->sortByColumn(0, Qt::AscendingOrder);
    iconView_->setUniformItemSizes(true);
    iconView_->setResizeMode(QListView::Adjust);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(iconView_),
                                    static_cast<QAbstractItemView*>(reportView_)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        connect(view, &QAbstractItemView::doubleClicked, this, &ItemSelector::itemActivated);
    }
    views_->setCurrentWidget(reportView_);
}

QAbstractItemView* ItemSelector::fileView() const {
    return view_ == SelectorView::Report ? static_cast<QAbstractItemView*>(reportView_)
                                         : static_cast<QAbstractItemView*>(iconView_);
}

// The folder left is kept in previous before current_ is overwritten, so it can be pushed on the
// history.
void ItemSelector::showFolder(const QString& path, bool record) {
    const QString previous = current_;
    current_ = path;
    model_->showFolder(path);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(iconView_), static_cast<QAbstractItemView*>(reportView_)})
        view->setRootIndex(model_->folderIndex());
    pathBox_->setEditText(path.isEmpty() ? kDesktopName : path);
    if (!path.isEmpty()) {
        // The folder tree moves only for a real path; it has no item for the top level.
        const QModelIndex folder = folders_->index(path);
        folderTree_->setCurrentIndex(folder);
        folderTree_->scrollTo(folder);
    }
    up_->setEnabled(!path.isEmpty());
    newFolder_->setEnabled(!path.isEmpty());
    // Going back passes record false so the history is not refilled. The call made from the
    // constructor records nothing because recording_ is only set afterwards.
    if (recording_ && record) {
        previous_->setEnabled(true);
        history_.record(previous);
    }
    recording_ = true;
    // Every folder change shows fresh items, the ones reached by going back too.
    ticks_.folderChanged();
    showButtons();
}

void ItemSelector::goPreviousFolder() {
    const std::optional<QString> folder = history_.goBack();
    if (!folder)
        return;
    // Previous is disabled once the history has no folder left.
    previous_->setEnabled(history_.canGoBack());
    showFolder(*folder, false);
}

void ItemSelector::goUp() {
    if (current_.isEmpty())
        return;
    // Up from the root leads to the top level (empty path); from anywhere else it leads to the
    // parent folder.
    showFolder(current_ == QDir::rootPath() ? QString() : core::kNativePath.parentFolder(current_));
}

void ItemSelector::navigatePathBox() {
    const QString text = pathBox_->currentText().trimmed();
    // The Desktop name or a blank box goes to the top level unless the top level is already shown.
    if (text == kDesktopName || text.isEmpty()) {
        if (!current_.isEmpty())
            showFolder(QString());
        return;
    }
    // cleanPath turns "/home/a/../b/" into "/home/b" before the check.
    const QString path = QDir::cleanPath(text);
    if (core::isExistingDirectory(path) && path != current_)
        showFolder(path);
    else
        pathBox_->setEditText(current_.isEmpty() ? kDesktopName : current_);
}

void ItemSelector::itemActivated(const QModelIndex& index) {
    const int item = model_->itemOf(index);
    // Only folder items open on a double-click; files and indexes with no item are ignored.
    if (item >= 0 && model_->isFolderItem(item))
        showFolder(model_->itemPath(item));
}

void ItemSelector::userTicked(int item, bool ticked) {
    std::vector<int> selected;
    for (const QModelIndex& index : iconView_->selectionModel()->selectedIndexes()) {
        // Only column 0 is taken, because the report view selects one index per column and each
        // item must count once.
        if (index.column() == 0 && model_->itemOf(index) >= 0)
            selected.push_back(model_->itemOf(index));
    }
    ticks_.tickChanged(item, ticked, selected);
    showButtons();
}

void ItemSelector::selectAllClicked() {
    SelectAllState state = SelectAllState::Unchecked;
    // The box's new state maps onto SelectAllState and goes to ticks_, which decides the ticks.
    if (selectAll_->checkState() == Qt::Checked)
        state = SelectAllState::Checked;
    else if (selectAll_->checkState() == Qt::PartiallyChecked)
        state = SelectAllState::Grey;
    ticks_.selectAllClicked(state);
    showButtons();
    fileView()->setFocus();
}

void ItemSelector::showButtons() {
    const SelectorButtons& buttons = ticks_.buttons();
    add_->setEnabled(buttons.add);
    // The selector's own changes to the box do nothing to the items.
    const QSignalBlocker guard(selectAll_);
    // Grey is only ever shown: a click on the box ticks or unticks.
    selectAll_->setTristate(buttons.selectAll == SelectAllState::Grey);
    selectAll_->setCheckState(checkStateOf(buttons.selectAll));
    // ticks_ decides as well whether the box can be used at all.
    selectAll_->setEnabled(buttons.selectAllEnabled);
}

void ItemSelector::chooseView(SelectorView view) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ticks_ is told of the change and the buttons redrawn before the views switch; processEvents
    // lets that show under the wait cursor.
    ticks_.viewChosen();
    showButtons();
    QCoreApplication::processEvents();
    view_ = view;
    if (view == SelectorView::Report) {
        views_->setCurrentWidget(reportView_);
    } else {
        const bool icons = view == SelectorView::Thumbnails || view == SelectorView::LargeIcons;
        iconView_->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
        iconView_->setFlow(view == SelectorView::List ? QListView::TopToBottom
                                                      : QListView::LeftToRight);
        iconView_->setWrapping(true);
        // Thumbnails get 96 px icons, Large Icons 48 px, and Small Icons and List 16 px.
        const int side = view == SelectorView::Thumbnails ? 96 : icons ? 48 : 16;
        iconView_->setIconSize(QSize(side, side));
        // The icon view is re-rooted on the folder shown, as the model may have listed folders
        // since it was last visible.
        iconView_->setRootIndex(model_->folderIndex());
        views_->setCurrentWidget(iconView_);
    }
    markCurrentView();
    QApplication::restoreOverrideCursor();
}

void ItemSelector::markCurrentView() {
    for (QAction* action : viewMenu_->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(view_));
}

void ItemSelector::makeNewFolder() {
    if (current_.isEmpty())
        return;
    const QDir folder(current_);
    QString name = QStringLiteral("New Folder");
    // With "New Folder" and "New Folder (2)" taken, the loop settles on "New Folder (3)".
    for (int n = 2; folder.exists(name); ++n)
        name = QStringLiteral("New Folder (%1)").arg(n);
    const QModelIndex made = model_->files().mkdir(model_->files().index(current_), name);
    if (!made.isValid())
        return;
    // The folder is made through the source model, so its index is mapped into the proxy before it
    // is selected and opened for renaming.
    const QModelIndex index = model_->mapFromSource(made);
    fileView()->setCurrentIndex(index);
    fileView()->edit(index);
}

void ItemSelector::add() {
    if (ticks_.tickedCount() < 1)
        return;
    // Only a normal window is moved; a minimised or maximised one keeps its place.
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    const QPoint place = pos();
    if (normal) {
        const int beyond = twipsToPixels(kOutOfSightTwips, *this);
        // The window is moved up and left by its own frame plus 100 twips (7 px at 96 dpi), fully
        // off screen, while the callback runs.
        move(-frameGeometry().width() - beyond, -frameGeometry().height() - beyond);
    }
    // processEvents lets the move take effect before the callback starts.
    QCoreApplication::processEvents();
    addTicked_(*model_);
    if (normal)
        move(place);
    // Counts are taken again after the callback, which received the model itself.
    ticks_.recount();
    showButtons();
    QCoreApplication::processEvents();
    fileView()->setFocus();
}

void ItemSelector::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    const QScreen* screen = this->screen();
    // The window opens maximised when the kept width leaves less than 350 twips to spare: with a
    // 1920 px screen, 1920 - 23 = 1897 is below a kept width of 1900.
    if (screen && screen->availableGeometry().width() - twipsToPixels(kMaximiseMarginTwips, *this) <
                      keptSize_.width())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void ItemSelector::done(int result) {
    keptSize_ = size();
    // The size and the folder shown, the top level included, are saved on every close, Finish or
    // not.
    history_.clear();
    core::writeIniValue(core::kKeyBrowserDefault.section.toString(),
                        core::kKeyBrowserDefault.key.toString(), current_, context_.settingsFile());
    QDialog::done(result);
}

void ItemSelector::keyPressEvent(QKeyEvent* event) {
    // F1 with no modifier opens the selector's help topic; all other keys go to the dialog's own
    // handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        core::showHelpTopic(context_, core::kHelpItemSelector, launcher_);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ItemSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchLabel_ && event->type() == QEvent::MouseButtonPress)
        pathBox_->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace job::ui
