/*
 * Builds the backup page's two wizard steps from the job module: the job panel and the options
 * step. Below the panel's contents sits a row with the estimate button, its summary label and an
 * info button. The job's signals keep the row's visibility, text and enabled state current, and
 * clicks go to the estimate controller. stepWidget hands each widget to the window, and the
 * destructor deletes only those never handed over.
 */
#include "apps/vorkan2/JobPageWidgets.h"

#include "core/interfaces/MainPage.h"
#include "job/ContentsColumn.h"
#include "job/EstimateController.h"
#include "job/JobModule.h"
#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"
#include "job/ui/ContentsView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vorkan2 {

JobPageWidgets::JobPageWidgets(job::JobModule& module, const QString& invalidNameChars,
                               job::EstimateController& estimate, QObject* parent)
    : shell::ui::WizardPageWidgets(parent),
      panel_(new job::ui::BackupJobPanel(module, invalidNameChars)),
      options_(new job::ui::BackupOptionsStep(module.job, module.editor)),
      estimate_(new QPushButton(QStringLiteral("E&stimate Disc Required..."))),
      estimateSummary_(new QLabel), estimateInfo_(new QPushButton) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(estimate_);
    layout->addWidget(estimateSummary_);
    layout->addWidget(estimateInfo_);
    layout->addStretch(1);
    panel_->addBelowContents(row);
    estimateSummary_->setObjectName(QStringLiteral("EstimateDisc"));
    estimateInfo_->setObjectName(QStringLiteral("pbEstimateInfo"));
    // The information picture opens the disc analysis again.
    estimateInfo_->setIcon(estimateInfo_->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    estimateInfo_->setToolTip(QStringLiteral("Disc Analysis"));
    job::BackupJob& job = module.job;
    // One lambda sets both the label and the info button, so they always show or hide together. It
    // runs once for the current state and again on each estimateIndicatorChanged.
    const auto showIndicator = [this](bool visible) {
        estimateSummary_->setVisible(visible);
        estimateInfo_->setVisible(visible);
    };
    showIndicator(job.estimateIndicatorShown());
    estimateSummary_->setText(job.estimateSummary());
    connect(&job, &job::BackupJob::estimateIndicatorChanged, this, showIndicator);
    connect(&job, &job::BackupJob::estimateSummaryChanged, estimateSummary_, &QLabel::setText);
    // The button starts from the current button states and then follows jobButtonsChanged.
    estimate_->setEnabled(job.jobButtons().estimate);
    connect(&job, &job::BackupJob::jobButtonsChanged, estimate_,
            [this](const job::JobButtonStates& states) { estimate_->setEnabled(states.estimate); });
    // estimate is captured by reference, so the controller has to outlive these connections, which
    // end with this object.
    connect(estimate_, &QPushButton::clicked, this, [&estimate] { estimate.estimateJob(); });
    connect(estimateInfo_, &QPushButton::clicked, this,
            [&estimate] { estimate.showEstimateInfo(); });
    // The panel's context menu and help requests are relayed as this object's own signals.
    connect(panel_, &job::ui::BackupJobPanel::contentsContextMenuRequested, this,
            &shell::ui::WizardPageWidgets::contextMenuRequested);
    connect(panel_, &job::ui::BackupJobPanel::helpRequested, this,
            &shell::ui::WizardPageWidgets::helpRequested);
}

// A widget the window has taken is owned there. A QPointer turns null if its widget is deleted
// elsewhere, and deleting null does nothing.
JobPageWidgets::~JobPageWidgets() {
    if (!panelTaken_)
        delete panel_;
    if (!optionsTaken_)
        delete options_;
}

// kEditStep gives the panel and kHiddenStep the options step, each marked as taken; any other step
// gets nullptr.
QWidget* JobPageWidgets::stepWidget(int step) {
    if (step == core::kEditStep) {
        panelTaken_ = true;
        return panel_;
    }
    if (step == core::kHiddenStep) {
        optionsTaken_ = true;
        return options_;
    }
    return nullptr;
}

void JobPageWidgets::placeDeviceButton(QWidget* button) {
    if (options_)
        options_->setDeviceButton(button);
}

// Once the panel is gone, an empty grid is returned; otherwise the result is the contents header
// with the Name column.
shell::ui::WizardPageWidgets::FittedGrid JobPageWidgets::fittedGrid() {
    if (!panel_)
        return {};
    return {panel_->contentsView()->horizontalHeader(),
            static_cast<int>(job::ContentsColumn::Name)};
}

} // namespace vorkan2
