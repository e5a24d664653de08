/*
 * Builds the main window: a strip of drop-down command buttons, a stack of pages and a status
 * strip. The pages are the start page, the backup and restore wizards, the erase page and the
 * schedule page. bind then connects every button, menu and shortcut to the MainShell controllers.
 * The setters the shell calls pass straight through to a page's ActionPageView or
 * ActionListsPanel, found by core::ActionPage. Placement is kept in twips relative to the window's
 * screen. placeWindow converts it to pixels and, since the window manager's frame may not be known
 * yet, places again from timers and from resize and move events once the frame appears.
 */
#include "shell/ui/MainWindow.h"

#include "core/interfaces/JobPage.h"
#include "core/interfaces/MainWindowPlacement.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/system/HelpTopics.h"
#include "core/ui/DropDownButton.h"
#include "core/ui/TaskPane.h"
#include "shell/CommandMenus.h"
#include "shell/MainShell.h"
#include "shell/ui/ActionListsPanel.h"
#include "shell/ui/ActionPageView.h"
#include "shell/ui/GridColumnFits.h"
#include "shell/ui/MenuFill.h"
#include "shell/ui/RestoreMenuPopup.h"
#include "shell/ui/StartOptionsPanel.h"
#include "shell/ui/StartPage.h"
#include "shell/ui/WindowOnScreen.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace shell::ui {

namespace {

// The floor for the minimum size; event() raises it when the layout needs more.
constexpr QSize kMinimumSize{860, 660};

// The enum's value is used directly as the slot in actionPages_ and actionLists_.
std::size_t index(core::ActionPage page) {
    return static_cast<std::size_t>(page);
}

QString iconPath(const core::ProgramContext& context, const char* name) {
    return context.resourceFolder() + QStringLiteral("/icons/") + QString::fromLatin1(name);
}

} // namespace

MainWindow::MainWindow(const MainWindowParts& parts, QWidget* parent)
    : QMainWindow(parent), parts_(parts), pages_(new QStackedWidget) {
    setMinimumSize(kMinimumSize);
    setWindowIcon(QIcon(iconPath(parts_.context, "vorkan2.svg")));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildCommandStrip());
    layout->addWidget(pages_, 1);
    layout->addWidget(buildStatusStrip());
    setCentralWidget(central);

    startPage_ = new StartPage(parts.recentBackups, parts.discRecords, parts.recordCommands,
                               parts.scheduleList,
                               parts_.context.resourceFolder() + QStringLiteral("/icons"));
    // Pages are added in the order start, backup, restore, erase, schedule. currentPage and
    // showPage cast the stack index to and from core::MainPage, so they depend on this order.
    pages_->addWidget(startPage_);
    actionPages_[index(core::ActionPage::Backup)] =
        buildWizardPage(core::Wizard::Backup, parts.backupSteps);
    actionPages_[index(core::ActionPage::Restore)] =
        buildWizardPage(core::Wizard::Restore, parts.restoreSteps);
    actionPages_[index(core::ActionPage::Erase)] = buildErasePage();
    schedulePage_ = buildSchedulePage();
    pages_->addWidget(actionPages_[index(core::ActionPage::Backup)]);
    pages_->addWidget(actionPages_[index(core::ActionPage::Restore)]);
    pages_->addWidget(actionPages_[index(core::ActionPage::Erase)]);
    pages_->addWidget(schedulePage_);

    const std::map<core::NextIcon, QIcon> icons{
        {core::NextIcon::Next, QIcon(iconPath(parts_.context, "next.svg"))},
        {core::NextIcon::Backup, QIcon(iconPath(parts_.context, "burn.svg"))},
        {core::NextIcon::Restore, QIcon(iconPath(parts_.context, "restore.svg"))},
        {core::NextIcon::Erase, QIcon(iconPath(parts_.context, "erase.svg"))},
    };
    // Only the three action pages get Next icons; the schedule page is built without Next.
    for (ActionPageView* page : actionPages_)
        page->setNextIcons(icons);
    // Both wizards are given the edit step's Next look at construction.
    for (core::ActionPage page : {core::ActionPage::Backup, core::ActionPage::Restore})
        setNextLook(page,
                    core::nextLookOnStep(page == core::ActionPage::Backup ? core::Wizard::Backup
                                                                          : core::Wizard::Restore,
                                         core::kEditStep));
    actionPage(core::ActionPage::Erase)->setNextLook(core::eraseButtonLook());
    watchFittedGrids();
}

void MainWindow::watchFittedGrids() {
    // The contents grid is fitted as the window widens it (the horizontal pass); the
    // restore tree fits its own columns.
    contentsFit_ = parts_.backupSteps.fittedGrid();
    // The filter watches resizes of the widget that owns the header. With no fitted grid, or a
    // header with no parent, nothing is watched and eventFilter never fits.
    if (contentsFit_.header && contentsFit_.header->parentWidget())
        contentsFit_.header->parentWidget()->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildCommandStrip() {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    // Schedule is not in this strip; commandButton takes it from the start page.
    for (CommandButton button : {CommandButton::File, CommandButton::Action, CommandButton::Options,
                                 CommandButton::Help}) {
        auto* dropDown = new core::DropDownButton(commandButtonCaption(button));
        dropDown->setAutoRaise(true);
        commandButtons_[button] = dropDown;
        row->addWidget(dropDown);
    }
    row->addStretch(1);
    return strip;
}

QWidget* MainWindow::buildStatusStrip() {
    auto* status = new QLabel(parts_.context.appTitle());
    status->setMargin(4);
    status->setFrameShape(QFrame::StyledPanel);
    return status;
}

ActionPageView* MainWindow::buildWizardPage(core::Wizard wizard, WizardPageWidgets& steps) {
    const bool backup = wizard == core::Wizard::Backup;
    const core::ActionPage page = backup ? core::ActionPage::Backup : core::ActionPage::Restore;
    auto* view = new ActionPageView(backup ? QStringLiteral("Backup to Disc")
                                           : QStringLiteral("Restore from Disc"),
                                    {true, true});
    auto* stack = new QStackedWidget;
    // Each caption is looked up by its step constant. The restore wizard's hidden step has an
    // empty caption, so stepPage shows no caption line for it.
    const QStringList captions =
        backup
            ? QStringList{QStringLiteral("Step &1. Edit Backup Job"),
                          QStringLiteral("Step &2. Option"), QStringLiteral("Step &2. Burn Backup")}
            : QStringList{QStringLiteral("Step &1. Read Index and Select Files"), QString(),
                          QStringLiteral("Step &2. Restore")};
    // Steps are added in edit, hidden, ready order. wizardStep and showWizardStep treat the stack
    // index as the step number.
    stack->addWidget(
        ActionPageView::stepPage(captions[core::kEditStep], steps.stepWidget(core::kEditStep)));
    stack->addWidget(
        ActionPageView::stepPage(captions[core::kHiddenStep], steps.stepWidget(core::kHiddenStep)));
    auto* lists = new ActionListsPanel(page, parts_.grids, parts_.gridCommands,
                                       parts_.verifyReports, parts_.busy);
    actionLists_[index(page)] = lists;
    stack->addWidget(ActionPageView::stepPage(captions[core::kReadyStep], lists));
    view->setContent(stack);
    if (backup) {
        backupSteps_ = stack;
        saveJob_ = new QPushButton(QStringLiteral("Save &Job..."));
        view->addButton(saveJob_);
        auto* device = new QToolButton;
        device->setIcon(QIcon(iconPath(parts_.context, "device.svg")));
        device->setIconSize(QSize(32, 32));
        device->setToolTip(QStringLiteral("Click to set device"));
        deviceButton_ = device;
        // The backup step widgets place the device button; the window keeps the pointer for its
        // click connection in bindPageButtons.
        steps.placeDeviceButton(device);
    } else {
        restoreSteps_ = stack;
    }
    // Back starts disabled; the shell enables it later through setBackEnabled.
    view->backButton()->setEnabled(false);
    return view;
}

ActionPageView* MainWindow::buildErasePage() {
    // No Back on the erase page; Next and Stop are kept.
    auto* view = new ActionPageView(QStringLiteral("Erase Rewritable Disc"), {false, true});
    auto* lists = new ActionListsPanel(core::ActionPage::Erase, parts_.grids, parts_.gridCommands,
                                       parts_.verifyReports, parts_.busy);
    actionLists_[index(core::ActionPage::Erase)] = lists;
    view->setContent(lists);
    auto* mode = new QFrame;
    eraseMode_ = mode;
    mode->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(mode);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(new QLabel(QStringLiteral("Erase Mode")));
    row->addSpacing(8);
    quickErase_ = new QRadioButton(QStringLiteral("&Quick"));
    quickErase_->setToolTip(QStringLiteral("up to 3 minutes each disc"));
    fullErase_ = new QRadioButton(QStringLiteral("F&ull"));
    fullErase_->setToolTip(QStringLiteral("up to 40 minutes each disc"));
    // Quick is the starting mode. Both radio buttons sit in the same frame, so auto-exclusivity
    // keeps only one checked.
    quickErase_->setChecked(true);
    row->addWidget(quickErase_);
    row->addWidget(fullErase_);
    view->addToBottomPanel(mode);
    return view;
}

ActionPageView* MainWindow::buildSchedulePage() {
    // No Back, Next or Stop: Start Page is its only button.
    auto* view = new ActionPageView(QStringLiteral("Backup Scheduler"), {false, false});
    view->setContent(new QWidget); // nothing fills or runs schedules
    return view;
}

ActionPageView* MainWindow::actionPage(core::ActionPage page) const {
    return actionPages_[index(page)];
}

ActionListsPanel* MainWindow::actionLists(core::ActionPage page) const {
    return actionLists_[index(page)];
}

core::DropDownButton* MainWindow::commandButton(CommandButton button) const {
    // Other buttons come from the strip's map, and a button not in it gives nullptr.
    if (button == CommandButton::Schedule)
        return startPage_->scheduleButton();
    const auto found = commandButtons_.find(button);
    return found == commandButtons_.end() ? nullptr : found->second;
}

QStackedWidget* MainWindow::wizardSteps(core::Wizard wizard) const {
    return wizard == core::Wizard::Backup ? backupSteps_ : restoreSteps_;
}

core::MainPage MainWindow::currentPage() const {
    // Valid only while the stack order matches core::MainPage, as set in the constructor.
    return static_cast<core::MainPage>(pages_->currentIndex());
}

void MainWindow::showPage(core::MainPage page) {
    pages_->setCurrentIndex(static_cast<int>(page));
}

int MainWindow::wizardStep(core::Wizard wizard) const {
    return wizardSteps(wizard)->currentIndex();
}

void MainWindow::showWizardStep(core::Wizard wizard, int step) {
    wizardSteps(wizard)->setCurrentIndex(step);
}

void MainWindow::setNextLook(core::ActionPage page, const core::NextButtonLook& look) {
    actionPage(page)->setNextLook(look);
}

void MainWindow::setNextVisible(core::ActionPage page, bool visible) {
    if (QPushButton* next = actionPage(page)->nextButton())
        next->setVisible(visible);
}

void MainWindow::setBackEnabled(core::ActionPage page, bool enabled) {
    if (QPushButton* back = actionPage(page)->backButton())
        back->setEnabled(enabled);
}

void MainWindow::setStopEnabled(core::ActionPage page, bool enabled) {
    if (QPushButton* stop = actionPage(page)->stopButton())
        stop->setEnabled(enabled);
}

void MainWindow::setStopVisible(core::ActionPage page, bool visible) {
    if (QPushButton* stop = actionPage(page)->stopButton())
        stop->setVisible(visible);
}

void MainWindow::setStartPageEnabled(core::ActionPage page, bool enabled) {
    actionPage(page)->startPageButton()->setEnabled(enabled);
}

void MainWindow::setWizardButtonsVisible(core::ActionPage page, bool visible) {
    actionPage(page)->setWizardButtonsVisible(visible);
    if (page == core::ActionPage::Backup)
        saveJob_->setVisible(visible);
}

void MainWindow::setProgressVisible(core::ActionPage page, bool visible) {
    actionPage(page)->progressPanel()->setVisible(visible);
}

void MainWindow::setProgressCaption(core::ActionPage page, const QString& caption) {
    actionPage(page)->progressCaption()->setText(caption);
}

void MainWindow::setProgressBar(core::ActionPage page, int percent) {
    actionPage(page)->progressBar()->setValue(percent);
}

bool MainWindow::quickEraseSelected() const {
    return quickErase_->isChecked();
}

void MainWindow::selectQuickErase() {
    quickErase_->setChecked(true); // no click: nothing is announced
}

void MainWindow::setEraseModeEnabled(bool enabled) {
    eraseMode_->setEnabled(enabled); // the frame and its option buttons
}

void MainWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void MainWindow::showWindow() {
    show();
}

void MainWindow::hideWindow() {
    // The window manager takes the frame away with the window: the placement read while it
    // is hidden (the program ended from the tray) goes by the frame it had.
    if (isVisible())
        hiddenFrame_ = frameMargins();
    hide();
}

void MainWindow::focusWindow() {
    raise();
    activateWindow();
}

void MainWindow::endProgram() {
    QCoreApplication::exit(0);
}

double MainWindow::twipsPerPixel() const {
    return windowTwipsPerPixel(*this);
}

QSizeF MainWindow::screenSizeTwips() const {
    return screenSizeTwipsOf(*this);
}

// The frame as the window manager has it now. Not the widget's frame rectangle: the widget
// learns its frame only as it moves, and a window hidden and shown again is framed anew
// without moving, so the widget would go on taking it for unframed.
QMargins MainWindow::frameMargins() const {
    const QWindow* handle = windowHandle();
    // Before the native window exists there is no handle, and the margins are empty.
    return handle ? handle->frameMargins() : QMargins();
}

void MainWindow::placeWindow(const core::PlacementOnScreen& placement) {
    const double perPixel = twipsPerPixel();
    const QRectF& twips = placement.boundsTwips;
    // Twips to pixels, rounded. Example: at 15 twips per pixel, a 12000-twip width gives 800
    // pixels.
    const QRect outer(qRound(twips.x() / perPixel), qRound(twips.y() / perPixel),
                      qRound(twips.width() / perPixel), qRound(twips.height() / perPixel));
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The saved bounds are relative to the window's screen, or the primary screen, so that
    // screen's top-left is added back.
    const QRect onScreen = outer.translated(shown ? shown->geometry().topLeft() : QPoint());
    // Maximised and minimised are cleared first so the geometry applies to the normal window;
    // maximising, if asked for, comes last.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    placeOuter(onScreen);
    // Until the window manager has framed the window, its frame is not known and the window
    // would open larger and higher by it at every start: placed again once it is known.
    pendingOuter_ = frameMargins().isNull() && !placement.maximised ? onScreen : QRect();
    // The window manager frames a window without moving it: look for the frame a while.
    for (int ms = 50; !pendingOuter_.isNull() && ms <= 2000; ms *= 2)
        QTimer::singleShot(ms, this, [this] { placeAgainOnceFramed(); });
    if (placement.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::placeOuter(const QRect& outer) {
    // By the window's own rectangle, inside the frame: move() would place the frame by the
    // widget's frame rectangle, which may not know the frame.
    const QRect inner = outer.marginsRemoved(frameMargins());
    // When canPlaceWindows is false, only the size is applied and the position stays as it is.
    if (canPlaceWindows())
        setGeometry(inner);
    else
        resize(inner.size());
}

void MainWindow::placeAgainOnceFramed() {
    // Places at most once per placeWindow. It needs a pending rectangle, a known frame and the
    // normal window state, and it clears the rectangle before placing.
    if (pendingOuter_.isNull() || frameMargins().isNull() || windowState() != Qt::WindowNoState)
        return;
    const QRect outer = pendingOuter_;
    pendingOuter_ = QRect();
    placeOuter(outer);
}

core::WindowPlacement MainWindow::currentPlacement() const {
    core::WindowPlacement placement;
    const Qt::WindowStates states = windowState();
    // 0 normal, 1 minimised, 2 maximised; minimised wins when both flags are set.
    placement.state = states & Qt::WindowMinimized ? 1 : states & Qt::WindowMaximized ? 2 : 0;
    // A minimised or maximised window saves the normal geometry it would return to; an empty
    // normal geometry falls back to the current one.
    QRect inner = placement.state == 0 ? geometry() : normalGeometry();
    if (inner.isEmpty())
        inner = geometry();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The frame is added back, so the saved bounds are outer bounds, as placeWindow expects. A
    // hidden window uses the frame saved by hideWindow.
    const QRect outer = inner.marginsAdded(isVisible() ? frameMargins() : hiddenFrame_)
                            .translated(shown ? -shown->geometry().topLeft() : QPoint());
    const double perPixel = twipsPerPixel();
    // Pixels to twips, the reverse of placeWindow: 800 pixels at 15 twips per pixel gives 12000.
    placement.left = outer.x() * perPixel;
    placement.top = outer.y() * perPixel;
    placement.width = outer.width() * perPixel;
    placement.height = outer.height() * perPixel;
    return placement;
}

void MainWindow::layoutMainWindow() {
    if (parts_.gate.mainWindowHidden)
        return; // laid out when it is shown and resized
    fitBackupOutputPanel();
    fitRestoreOutputPanel();
}

void MainWindow::fitBackupOutputPanel() {
    actionLists(core::ActionPage::Backup)->fitOutputPanel(true);
}

void MainWindow::fitRestoreOutputPanel() {
    // The backup error list is always fitted as shown; the restore list is shown only when the
    // shell's restoreErrorsShown says so.
    actionLists(core::ActionPage::Restore)->fitOutputPanel(parts_.shell.restoreErrorsShown);
}

void MainWindow::showOptionBoxes(bool playSound, bool systemTray) {
    startPage_->optionsPanel()->showOptions(playSound, systemTray);
}

void MainWindow::setDeviceCaption(const QString& caption) {
    startPage_->optionsPanel()->setDeviceCaption(caption);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeAgainOnceFramed();
    // Placing again comes first, so the output panels are fitted to the size the window ends up
    // with.
    layoutMainWindow();
}

bool MainWindow::event(QEvent* event) {
    // Never smaller than 860 x 660, nor than its pages need under the desktop's fonts.
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || type == QEvent::FontChange ||
        type == QEvent::StyleChange || type == QEvent::Show) {
        // The base class handles the event first, so the size hint below reflects the updated
        // layout.
        const bool handled = QMainWindow::event(event);
        // The larger of 860 x 660 and the layout's own minimum, side by side; for example, a hint
        // of 900 x 600 gives 900 x 660. setMinimumSize is called only when the value changes.
        const QSize minimum = kMinimumSize.expandedTo(QMainWindow::minimumSizeHint());
        if (minimum != minimumSize())
            setMinimumSize(minimum);
        return handled;
    }
    return QMainWindow::event(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeAgainOnceFramed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (contentsFit_.header && watched == contentsFit_.header->parentWidget() &&
        event->type() == QEvent::Resize && !parts_.gate.mainWindowHidden) {
        // Fitted only while the window is not hidden by the gate.
        fitContentsGridColumns(*contentsFit_.header, contentsFit_.firstColumn, twipsPerPixel());
    }
    // The resize is passed on, so the grid still handles it itself.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The rules decide: hide to the tray, end the program, or stay. The window itself
    // never closes by the event.
    event->ignore();
    if (shell_)
        shell_->main.requestClose(CloseKind::User);
}

void MainWindow::bind(MainShell& shell) {
    shell_ = &shell;
    bindCommandButtons(shell);
    bindPageButtons(shell);
    bindContextMenus(shell);
    bindStartPage(shell);
    // The window sees F1 before its controls do; Shift, Ctrl or Alt with it open nothing.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // shell is captured by reference, so it must outlive this window's shortcuts and connections.
    connect(help, &QShortcut::activated, this, [&shell] {
        shell.pages.keyPressed(Qt::Key_F1, QGuiApplication::queryKeyboardModifiers());
    });
}

void MainWindow::bindCommandButtons(MainShell& shell) {
    for (CommandButton button : {CommandButton::File, CommandButton::Action, CommandButton::Options,
                                 CommandButton::Help, CommandButton::Schedule}) {
        core::DropDownButton* dropDown = commandButton(button);
        // Only the strip's buttons are filled here; the Schedule button's items are not.
        if (button != CommandButton::Schedule)
            fillDropDown(*dropDown, commandButtonItems(button));
        // States are asked afresh each time a menu opens, one item at a time, skipping separators,
        // so the menu reflects the controller at that moment.
        connect(dropDown, &core::DropDownButton::opening, this, [dropDown, button, &shell] {
            for (const core::MenuItem& item : commandButtonItems(button)) {
                if (item.isSeparator())
                    continue;
                const core::ItemState state = shell.commands.itemState(button, item.id);
                dropDown->setItemEnabled(item.id, state.enabled);
                dropDown->setItemVisible(item.id, state.visible);
            }
        });
        connect(dropDown, &core::DropDownButton::itemChosen, this,
                [button, &shell](int id) { shell.commands.itemChosen(button, id); });
        // A shortcut shown beside an item acts while the window has the focus, under the
        // item's own rule; a text box with the focus keeps its editing keys (Ctrl+X cuts).
        for (const core::MenuItem& item : commandButtonItems(button)) {
            if (item.shortcut.isEmpty())
                continue;
            bindShortcut(QKeySequence(item.shortcut), button, item.id, shell);
        }
    }
    // The Linux desktop's quit key ends the program as Exit does (a text box with its own
    // use for the key keeps it).
    bindShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), CommandButton::File, kFileExit, shell);
}

void MainWindow::bindShortcut(const QKeySequence& key, CommandButton button, int id,
                              MainShell& shell) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [button, id, &shell] {
        // The item's state is checked first, so a shortcut never runs a command whose menu item
        // would show disabled.
        if (shell.commands.itemState(button, id).enabled)
            shell.commands.itemChosen(button, id);
    });
}

void MainWindow::bindPageButtons(MainShell& shell) {
    PageController& pages = shell.pages;
    for (core::ActionPage page :
         {core::ActionPage::Backup, core::ActionPage::Restore, core::ActionPage::Erase}) {
        ActionPageView* view = actionPage(page);
        // Next and Stop exist on all three pages because each is built with next true. Back is
        // missing on the erase page, hence the test below.
        connect(view->nextButton(), &QPushButton::clicked, this,
                [&pages, page] { pages.stepNext(page); });
        connect(view->stopButton(), &QPushButton::clicked, this,
                [&pages, page] { pages.stopAction(page); });
        if (QPushButton* back = view->backButton())
            connect(back, &QPushButton::clicked, this, [&pages, page] { pages.stepBack(page); });
    }
    // The schedule page's Start Page button is connected too, so every page's Start Page leads to
    // startAction.
    for (ActionPageView* view :
         {actionPage(core::ActionPage::Backup), actionPage(core::ActionPage::Restore),
          actionPage(core::ActionPage::Erase), schedulePage_})
        connect(view->startPageButton(), &QPushButton::clicked, this,
                [&pages] { pages.startAction(); });
    connect(quickErase_, &QRadioButton::clicked, this, [&pages] { pages.eraseModeChosen(); });
    connect(fullErase_, &QRadioButton::clicked, this, [&pages] { pages.eraseModeChosen(); });
    // saveJob_ and deviceButton_ exist here because the constructor has already built the backup
    // page.
    connect(saveJob_, &QPushButton::clicked, this,
            [&shell] { shell.services.job.saveJobButton(); });
    connect(static_cast<QToolButton*>(deviceButton_), &QToolButton::clicked, this,
            [&pages] { pages.openDeviceSettings(); });
}

void MainWindow::bindStartPage(MainShell& shell) {
    connect(startPage_->taskPane(), &core::TaskPane::itemClick, this,
            [&shell](const QString& key) { shell.taskPane.openTaskPaneItem(key); });
    StartOptionsPanel* options = startPage_->optionsPanel();
    connect(options, &StartOptionsPanel::optionClicked, this,
            [&shell](int index, bool ticked) { shell.taskPane.optionTicked(index, ticked); });
    connect(options, &StartOptionsPanel::deviceCaptionClicked, this,
            [&shell] { shell.pages.openDeviceFromCaption(); });
    connect(options, &StartOptionsPanel::deviceButtonClicked, this,
            [&shell] { shell.pages.openDeviceSettings(); });
}

void MainWindow::bindContextMenus(MainShell& shell) {
    CommandController& commands = shell.commands;
    connect(
        &parts_.backupSteps, &WizardPageWidgets::contextMenuRequested, this,
        [this, &commands](const QPoint& at) {
            // The disabled set is asked for once as the menu opens; an item is enabled unless its
            // id is in that set.
            const core::DisabledBackupItems disabled = commands.backupMenuOpening();
            popUpMenu(
                this, core::backupMenuCaption(), core::backupMenuItems(),
                [&](int id) { return !disabled.count(static_cast<core::BackupMenuItem>(id)); },
                [&](int id) { commands.backupMenuChosen(static_cast<core::BackupMenuItem>(id)); },
                at);
        });
    // The restore steps' menu is bound by bindRestoreMenu with the controller's restore menu.
    bindRestoreMenu(parts_.restoreSteps, *this, commands.restoreMenu());
    for (WizardPageWidgets* steps : {&parts_.backupSteps, &parts_.restoreSteps})
        connect(steps, &WizardPageWidgets::helpRequested, this, [&shell](const QString& topic) {
            // Both wizards' help requests open the topic through the program context and launcher.
            core::showHelpTopic(shell.services.context, topic, shell.services.launcher);
        });
}

} // namespace shell::ui
