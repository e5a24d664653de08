#include "job/ui/AddFilesWindow.h"

#include "core/program/ActionRun.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/ui/DialogPlacement.h"
#include "job/ItemAdder.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <time.h>

namespace job::ui {

namespace {

std::int64_t nanosecondsOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The planner asks once per entry, millions of times: the coarse monotonic clock (a few
// milliseconds' resolution, behind the precise one by less than its step) costs a sixth of the
// precise one there.
std::int64_t monotonicNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return nanosecondsOf(now);
}

std::int64_t coarseStep() {
    static const std::int64_t step = [] {
        timespec resolution{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
        return nanosecondsOf(resolution);
    }();
    return step;
}

// Offsets from the screen centre, in twips: right and up.
constexpr double kRightTwips = 100;
constexpr double kUpTwips = 650;
constexpr int kLineWidth = 420; // pixels

QString titleOf(AddFilesPurpose purpose) {
    switch (purpose) {
    case AddFilesPurpose::Estimate:
        return QStringLiteral("Estimate Disc Required");
    case AddFilesPurpose::Collect:
        return QStringLiteral("Collect Information");
    case AddFilesPurpose::AddItems:
        break;
    }
    return QStringLiteral("Add Backup Data");
}

// Adding stays above the item selector and the file manager it was dropped from.
Qt::WindowFlags flagsOf(AddFilesPurpose purpose) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (purpose == AddFilesPurpose::AddItems)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

AddFilesWindow::AddFilesWindow(AddFilesPurpose purpose, core::ActionRun& run,
                               core::MessagePrompt& prompt, core::EventPump& pump,
                               Procedure procedure, QWidget* parent)
    : QDialog(parent, flagsOf(purpose)), run_(run), prompt_(prompt), pump_(pump),
      procedure_(std::move(procedure)), phase_(new QLabel(this)), item_(new QLabel(this)),
      stop_(new QPushButton(QStringLiteral("&Stop"), this)),
      phaseText_("Reading backup data information...") {
    setWindowTitle(titleOf(purpose));
    setModal(true);
    for (QLabel* line : {phase_, item_}) {
        line->setMinimumWidth(kLineWidth);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->setTextFormat(Qt::PlainText);
    }
    phase_->setObjectName(QStringLiteral("MsgGridPhase"));
    item_->setObjectName(QStringLiteral("MsgGridItem"));
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    stop_->setEnabled(false);
    stop_->setAutoDefault(false);
    connect(stop_, &QPushButton::clicked, this, [this] { run_.requestStop(); });

    auto* lines = new QVBoxLayout;
    lines->addWidget(phase_);
    lines->addWidget(item_);
    lines->addWidget(busy);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lines, 1);
    layout->addWidget(stop_, 0, Qt::AlignTop);
    showLines();
    core::placeDialogOnScreen(*this, -kRightTwips, kUpTwips);
}

void AddFilesWindow::setPhase(const std::string& text) {
    phaseText_ = text;
    linesChanged_ = true;
}

void AddFilesWindow::setItem(const std::string& text) {
    itemText_ = text;
    linesChanged_ = true;
}

void AddFilesWindow::letEventsThrough() {
    // Until the pass is due in less than the coarse clock's step, that clock alone tells that it
    // is not; then the precise clock decides.
    if (monotonicNanoseconds(CLOCK_MONOTONIC_COARSE) + coarseStep() < nextPass_)
        return;
    const std::int64_t start = monotonicNanoseconds(CLOCK_MONOTONIC);
    if (start < nextPass_)
        return;
    showLines();
    pump_.processEvents();
    const std::int64_t end = monotonicNanoseconds(CLOCK_MONOTONIC);
    nextPass_ = std::max(start + std::chrono::nanoseconds(kPassSpacing).count(),
                         end + std::chrono::nanoseconds(kLeastWorkBetweenPasses).count());
}

bool AddFilesWindow::ignoreUnsupportedName(const std::string& displayPath) {
    showLines();
    pump_.processEvents();
    raise();
    activateWindow();
    const core::MessageAnswer answer =
        prompt_.ask({kUnsupportedNameText + u'\n' + QString::fromStdString(displayPath),
                     QStringLiteral("Unsupported Format"), core::MessageButtons::OkCancel,
                     core::MessageIcon::Critical});
    return answer == core::MessageAnswer::Ok;
}

QString AddFilesWindow::phaseLine() const {
    return QString::fromStdString(phaseText_);
}

QString AddFilesWindow::itemLine() const {
    return QString::fromStdString(itemText_);
}

void AddFilesWindow::showLines() {
    if (!linesChanged_)
        return;
    linesChanged_ = false;
    const auto fit = [](QLabel* line, const std::string& text) {
        const int width = std::max(line->width(), kLineWidth);
        line->setText(
            line->fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideMiddle, width));
    };
    fit(phase_, phaseText_);
    fit(item_, itemText_);
}

void AddFilesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // The work runs from the event loop of the shown window, as its first activation.
    QTimer::singleShot(0, this, &AddFilesWindow::run);
}

void AddFilesWindow::run() {
    run_.clearStop();
    run_.startStep();
    stop_->setEnabled(true);
    if (procedure_)
        procedure_(*this);
    // Only a procedure that returns without saying it is done leaves the window waiting.
    while (!run_.stopRequested() && !run_.step().done)
        pump_.waitFor(kEventSlice);
    finished_ = true;
    accept();
}

void AddFilesWindow::closeEvent(QCloseEvent* event) {
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void AddFilesWindow::reject() {
    // Escape or the window menu's close: only Stop ends the window early.
    if (finished_)
        QDialog::reject();
}

} // namespace job::ui
