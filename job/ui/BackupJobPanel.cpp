/*
 * Builds the backup job panel: the job name row with New Job and Open Job, the option tabs, the
 * contents view with its column of item buttons, and room below for more widgets. Button clicks go
 * to the module's commands and contents commands, and name edits go to the editor. The job's
 * signals flow back to keep the name box and the buttons' enabled states in step, and to carry
 * view requests such as focus, the opening label and the wait pointer.
 */
#include "job/ui/BackupJobPanel.h"

#include "job/JobModule.h"
#include "job/JobOptionRules.h"
#include "job/ui/ContentsView.h"
#include "job/ui/JobOptionsTabs.h"
#include "job/ui/RefusedKeyFilter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace job::ui {

// The opening label is a child of the contents view, so it lies over the view and is centred in
// the view's coordinates.
BackupJobPanel::BackupJobPanel(JobModule& module, const QString& invalidNameChars, QWidget* parent)
    : QWidget(parent), module_(module), jobName_(new QLineEdit),
      jobNameLabel_(new QLabel(QStringLiteral("Backup job name:"))),
      newJob_(new QPushButton(QStringLiteral("&New Job"))),
      openJob_(new QPushButton(QStringLiteral("&Open Job..."))),
      tabs_(new JobOptionsTabs(module.job, module.editor)),
      contents_(new ContentsView(module.job, module.contents, invalidNameChars)),
      opening_(new QLabel(QStringLiteral("Open backup job..."), contents_)),
      belowContents_(new QVBoxLayout) {
    BackupJob& job = module_.job;

    jobName_->setMaxLength(kJobNameMaxLength);
    jobName_->installEventFilter(new RefusedKeyFilter(invalidNameChars, true, jobName_));
    jobNameLabel_->setBuddy(jobName_);
    // eventFilter turns presses on the caption into focus on the name box.
    jobNameLabel_->installEventFilter(this); // a click on the caption focuses the box
    // textEdited fires only for user edits and not for setText, so showJobName writing back the
    // stored name does not re-enter this handler.
    connect(jobName_, &QLineEdit::textEdited, this, [this, invalidNameChars](const QString& text) {
        // A paste passes the key filter: what typing would have refused is dropped here.
        module_.editor.setJobName(dropRefusedCharacters(*jobName_, text, invalidNameChars));
        // Puts the stored name back in the box when it differs from what was edited, for example
        // after refused characters were dropped.
        showJobName();
    });
    connect(newJob_, &QPushButton::clicked, this, [this] { module_.commands.newJobButton(); });
    connect(openJob_, &QPushButton::clicked, this, [this] { module_.commands.openJobButton(); });

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(jobNameLabel_);
    nameRow->addWidget(jobName_, 1);
    nameRow->addSpacing(12);
    nameRow->addWidget(newJob_);
    nameRow->addWidget(openJob_);

    opening_->setFrameShape(QFrame::Box);
    opening_->setMargin(8);
    opening_->setAutoFillBackground(true);
    // Sized now so that ShowOpeningLabel can centre it by its width and height.
    opening_->adjustSize();
    opening_->hide();

    // The option tabs as wide as the grid; the item buttons beside the grid.
    auto* grid = new QGridLayout;
    grid->addWidget(tabs_, 0, 0);
    grid->addWidget(contents_, 1, 0);
    grid->addWidget(buildItemButtons(), 1, 1);
    // Widgets given to addBelowContents go here, across both columns.
    grid->addLayout(belowContents_, 2, 0, 1, 2);
    // Column 0 and row 1 take the extra space, so the contents view grows while the buttons keep
    // their width.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(grid, 1);

    connect(tabs_, &JobOptionsTabs::helpRequested, this, &BackupJobPanel::helpRequested);
    connect(contents_, &ContentsView::contextMenuRequested, this,
            &BackupJobPanel::contentsContextMenuRequested);
    connect(&job, &BackupJob::viewRequested, this, &BackupJobPanel::onViewRequest);
    connect(&job, &BackupJob::jobButtonsChanged, this, &BackupJobPanel::showJobButtons);
    connect(&job, &BackupJob::optionsChanged, this, &BackupJobPanel::showJobName);
    // Brings the box and the buttons to the job's current state, because the signals only report
    // later changes.
    showJobName();
    showJobButtons(job.jobButtons());
}

BackupJobPanel::~BackupJobPanel() {
    // Restores the override cursor if the panel is destroyed while busy, so the wait pointer does
    // not outlive it.
    setBusy(false);
}

QWidget* BackupJobPanel::buildItemButtons() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button is added to the column in call order and connected to its action.
    const auto button = [&](const QString& caption, auto action) {
        auto* b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, action);
        layout->addWidget(b);
        return b;
    };
    ContentsCommands& commands = module_.contents;
    addItems_ = button(QStringLiteral("&Add Items..."), [&commands] { commands.addItems(); });
    createItem_ = button(QStringLiteral("&Create Item..."), [&commands] { commands.createItem(); });
    layout->addSpacing(12);
    // Rename starts the view's in-place edit instead of calling a contents command.
    rename_ = button(QStringLiteral("&Rename"), [this] { contents_->startRename(); });
    delete_ = button(QStringLiteral("&Delete"), [&commands] { commands.deleteItem(); });
    clearAll_ = button(QStringLiteral("C&lear All"), [&commands] { commands.clearAll(); });
    layout->addSpacing(12);
    moveUp_ = button(QStringLiteral("Move &Up"), [&commands] { commands.moveUp(); });
    moveDown_ = button(QStringLiteral("Move Do&wn"), [&commands] { commands.moveDown(); });
    layout->addStretch(1);
    return box;
}

bool BackupJobPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == jobNameLabel_ && event->type() == QEvent::MouseButtonPress)
        jobName_->setFocus(Qt::MouseFocusReason);
    // The event is never consumed, so the label still gets the press.
    return QWidget::eventFilter(watched, event);
}

void BackupJobPanel::addBelowContents(QWidget* widget) {
    belowContents_->addWidget(widget);
}

void BackupJobPanel::showJobName() {
    const QString& name = module_.job.options().jobName;
    // setText is called only on a difference, because it moves the cursor to the end and clears
    // the undo history while the user types.
    if (jobName_->text() != name)
        jobName_->setText(name);
}

void BackupJobPanel::showJobButtons(const JobButtonStates& states) {
    // Add Items and Create Item are not among these and keep their state.
    delete_->setEnabled(states.deleteItem);
    rename_->setEnabled(states.rename);
    clearAll_->setEnabled(states.clearAll);
    moveUp_->setEnabled(states.moveUp);
    moveDown_->setEnabled(states.moveDown);
}

void BackupJobPanel::setBusy(bool busy) {
    // The guard keeps setOverrideCursor and restoreOverrideCursor paired one to one, because Qt
    // stacks override cursors.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void BackupJobPanel::onViewRequest(JobViewRequest request, int) {
    switch (request) {
    case JobViewRequest::FocusJobName:
        jobName_->setFocus();
        break;
    case JobViewRequest::SelectAndFocusJobName:
        jobName_->selectAll();
        jobName_->setFocus();
        break;
    case JobViewRequest::FocusAddButton:
        addItems_->setFocus();
        break;
    case JobViewRequest::ShowFirstOptionsTab:
        tabs_->setCurrentIndex(0);
        break;
    case JobViewRequest::EnableJobFileButtons:
    case JobViewRequest::DisableJobFileButtons:
        // Both requests share one case, and the buttons are enabled only for EnableJobFileButtons.
        newJob_->setEnabled(request == JobViewRequest::EnableJobFileButtons);
        openJob_->setEnabled(request == JobViewRequest::EnableJobFileButtons);
        break;
    case JobViewRequest::ShowOpeningLabel:
        opening_->move((contents_->width() - opening_->width()) / 2,
                       (contents_->height() - opening_->height()) / 2);
        opening_->show();
        opening_->raise();
        // repaint draws the label at once instead of at the next event pass.
        opening_->repaint();
        break;
    case JobViewRequest::HideOpeningLabel:
        opening_->hide();
        break;
    case JobViewRequest::BusyPointer:
        setBusy(true);
        break;
    case JobViewRequest::NormalPointer:
        setBusy(false);
        break;
    // Other requests, like the int argument, are ignored here.
    default:
        break;
    }
}

} // namespace job::ui
