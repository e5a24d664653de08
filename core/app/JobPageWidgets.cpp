/*
 * Builds the backup page's job panel and hidden options step, and puts the estimate button under
 * the panel's contents, keeping its enabled state in step with the job's button states. The window
 * takes each widget through stepWidget, which marks it as taken so that the destructor leaves it
 * to its new owner. The QPointers become null if a widget is deleted elsewhere.
 */
#include "core/app/JobPageWidgets.h"

#include "core/app/EstimateCommand.h"
#include "core/shell/MainPage.h"
#include "job/ContentsColumn.h"
#include "job/JobModule.h"
#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"
#include "job/ui/ContentsView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

namespace core {

JobPageWidgets::JobPageWidgets(job::JobModule& module, const QString& invalidNameChars,
                               EstimateCommand& estimate, QObject* parent)
    : WizardPageWidgets(parent), panel_(new job::ui::BackupJobPanel(module, invalidNameChars)),
      options_(new job::ui::BackupOptionsStep(module.job, module.editor)),
      estimate_(new QPushButton(QStringLiteral("E&stimate Disc Required..."))) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(estimate_);
    layout->addStretch(1);
    panel_->addBelowContents(row);
    // The button is set from the current states first, because the connection below only covers
    // later emissions.
    estimate_->setEnabled(module.job.jobButtons().estimate);
    connect(&module.job, &job::BackupJob::jobButtonsChanged, estimate_,
            [this](const job::JobButtonStates& states) { estimate_->setEnabled(states.estimate); });
    // The lambda holds estimate by reference, so it must outlive this object's connection.
    connect(estimate_, &QPushButton::clicked, this, [&estimate] { estimate.pbEstimate_Click(); });
    connect(panel_, &job::ui::BackupJobPanel::contentsContextMenuRequested, this,
            &WizardPageWidgets::contextMenuRequested);
    connect(panel_, &job::ui::BackupJobPanel::helpRequested, this,
            &WizardPageWidgets::helpRequested);
}

JobPageWidgets::~JobPageWidgets() {
    if (!panelTaken_)
        delete panel_;
    if (!optionsTaken_)
        delete options_;
}

QWidget* JobPageWidgets::stepWidget(int step) {
    if (step == kEditStep) {
        panelTaken_ = true;
        return panel_;
    }
    if (step == kHiddenStep) {
        optionsTaken_ = true;
        return options_;
    }
    return nullptr;
}

void JobPageWidgets::placeDeviceButton(QWidget* button) {
    if (options_)
        options_->setDeviceButton(button);
}

WizardPageWidgets::FittedGrid JobPageWidgets::fittedGrid() {
    // Once the panel is deleted, the QPointer is null and no grid is fitted.
    if (!panel_)
        return {};
    return {panel_->contentsView()->horizontalHeader(),
            static_cast<int>(job::ContentsColumn::Name)};
}

} // namespace core
