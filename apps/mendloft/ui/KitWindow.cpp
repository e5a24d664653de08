/*
 * Builds the kit's window once in its constructor and afterwards forwards MainView calls to the
 * widgets it keeps: the action page view, the stacked step pages and the action lists panel. The
 * stack's current index is taken as the wizard step, so the order of its pages must match the step
 * numbers. Clicks, the first show and close go to the rules given to bind; before bind, a show
 * schedules nothing and any close is accepted.
 */
#include "apps/mendloft/ui/KitWindow.h"

#include "apps/mendloft/KitWindowRules.h"
#include "core/program/ProgramContext.h"
#include "core/program/ShellState.h"
#include "shell/ui/ActionListsPanel.h"
#include "shell/ui/ActionPageView.h"
#include "shell/ui/RestoreMenuPopup.h"
#include "shell/ui/WindowOnScreen.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace mendloft::ui {

namespace {

// The smallest window, in twips.
constexpr double kMinimumWidthTwips = 12000;
constexpr double kMinimumHeightTwips = 9000;

QLabel* titleBar(const QString& title) {
    auto* label = new QLabel(title);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    label->setMargin(6);
    return label;
}

} // namespace

KitWindow::KitWindow(const KitWindowParts& parts, QWidget* parent)
    : QMainWindow(parent), context_(parts.context), shell_(parts.shell),
      title_(titleBar(parts.context.appTitle())),
      page_(new shell::ui::ActionPageView(QStringLiteral("Restore from Disc"), {true, true})),
      steps_(new QStackedWidget),
      lists_(new shell::ui::ActionListsPanel(core::ActionPage::Restore, parts.grids,
                                             parts.gridCommands, parts.verifyReports, parts.busy)) {
    // Example: at 15 twips per pixel the minimum is 800 x 600 pixels; qCeil rounds up so the
    // window never falls below the twips minimum.
    const double perPixel = shell::ui::windowTwipsPerPixel(*this);
    setMinimumSize(qCeil(kMinimumWidthTwips / perPixel), qCeil(kMinimumHeightTwips / perPixel));
    const QString icons = context_.resourceFolder() + QStringLiteral("/icons/");
    setWindowIcon(QIcon(icons + QStringLiteral("restore.svg")));

    // The order of the three addWidget calls fixes which stack index each step number selects:
    // edit, hidden, then the lists.
    steps_->addWidget(
        shell::ui::ActionPageView::stepPage(QStringLiteral("Step &1. Read Index and Select Files"),
                                            parts.restoreSteps.stepWidget(core::kEditStep)));
    steps_->addWidget(shell::ui::ActionPageView::stepPage(
        QString(), parts.restoreSteps.stepWidget(core::kHiddenStep)));
    steps_->addWidget(
        shell::ui::ActionPageView::stepPage(QStringLiteral("Step &2. Restore"), lists_));
    page_->setContent(steps_);
    shell::ui::bindRestoreMenu(parts.restoreSteps, *this, parts.restoreMenu);
    // The start page button is reused as About; bind connects its click to startAction.
    page_->startPageButton()->setText(QStringLiteral("&About"));
    page_->setNextIcons({{core::NextIcon::Next, QIcon(icons + QStringLiteral("next.svg"))},
                         {core::NextIcon::Restore, QIcon(icons + QStringLiteral("restore.svg"))}});

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(page_, 1);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
}

KitWindow::~KitWindow() = default;

QPushButton* KitWindow::aboutButton() const {
    return page_->startPageButton();
}

void KitWindow::bind(KitWindowRules& rules) {
    // rules_ is kept for showEvent and closeEvent; each button lambda calls the rules through a
    // captured reference and is disconnected when this window, its context object, is destroyed.
    rules_ = &rules;
    connect(page_->nextButton(), &QPushButton::clicked, this, [&rules] { rules.stepNext(); });
    connect(page_->backButton(), &QPushButton::clicked, this, [&rules] { rules.stepBack(); });
    connect(page_->stopButton(), &QPushButton::clicked, this, [&rules] { rules.stopAction(); });
    connect(aboutButton(), &QPushButton::clicked, this, [&rules] { rules.startAction(); });
}

int KitWindow::wizardStep(core::Wizard) const {
    // The wizard argument is ignored because the kit has only the restore wizard.
    return steps_->currentIndex();
}

void KitWindow::showWizardStep(core::Wizard, int step) {
    steps_->setCurrentIndex(step);
}

// Each page setter ignores its ActionPage argument, since the window has the one restore page.
void KitWindow::setNextLook(core::ActionPage, const core::NextButtonLook& look) {
    page_->setNextLook(look);
}

void KitWindow::setNextVisible(core::ActionPage, bool visible) {
    page_->nextButton()->setVisible(visible);
}

void KitWindow::setBackEnabled(core::ActionPage, bool enabled) {
    page_->backButton()->setEnabled(enabled);
}

void KitWindow::setStopEnabled(core::ActionPage, bool enabled) {
    page_->stopButton()->setEnabled(enabled);
}

void KitWindow::setStopVisible(core::ActionPage, bool visible) {
    page_->stopButton()->setVisible(visible);
}

void KitWindow::setStartPageEnabled(core::ActionPage, bool enabled) {
    // The start-page enable setting goes to the About button, which stands in that button's place.
    aboutButton()->setEnabled(enabled);
}

void KitWindow::setWizardButtonsVisible(core::ActionPage, bool visible) {
    page_->setWizardButtonsVisible(visible);
}

void KitWindow::setProgressVisible(core::ActionPage, bool visible) {
    page_->progressPanel()->setVisible(visible);
}

void KitWindow::setProgressCaption(core::ActionPage, const QString& caption) {
    page_->progressCaption()->setText(caption);
}

void KitWindow::setProgressBar(core::ActionPage, int percent) {
    page_->progressBar()->setValue(percent);
}

void KitWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
    title_->setText(caption);
}

void KitWindow::showWindow() {
    show();
}

void KitWindow::hideWindow() {
    hide();
}

void KitWindow::focusWindow() {
    raise();
    activateWindow();
}

void KitWindow::endProgram() {
    // Ends the event loop with code 0, so QApplication::exec in main returns 0.
    QCoreApplication::exit(0);
}

QSizeF KitWindow::screenSizeTwips() const {
    return shell::ui::screenSizeTwipsOf(*this);
}

void KitWindow::placeWindow(const core::PlacementOnScreen& placement) {
    shell::ui::placeWindowOnScreen(*this, placement);
}

core::WindowPlacement KitWindow::currentPlacement() const {
    return shell::ui::windowPlacementOnScreen(*this);
}

void KitWindow::layoutMainWindow() {
    // Fitting is skipped while hidden: loadWindow calls this with the window hidden, so the first
    // real fit comes from windowActivated after the show.
    if (isVisible())
        fitRestoreOutputPanel();
}

void KitWindow::fitRestoreOutputPanel() {
    // The output panel is sized by whether restore errors are shown, read from the shared shell
    // state.
    lists_->fitOutputPanel(shell_.restoreErrorsShown);
}

// A zero-delay single shot posts the call to the event loop, so windowActivated runs after show
// returns; with no rules bound nothing is scheduled.
void KitWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The first activation opens the device settings dialog: after the show has finished.
    if (rules_ && !rules_->activated())
        QTimer::singleShot(0, this, [this] { rules_->windowActivated(); });
}

void KitWindow::closeEvent(QCloseEvent* event) {
    // Refused silently while an action runs; otherwise the program ends with its window,
    // saving nothing.
    if (rules_ && !rules_->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Exits the event loop right after the close is accepted.
    endProgram();
}

} // namespace mendloft::ui
