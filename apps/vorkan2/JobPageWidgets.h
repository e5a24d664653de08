#pragma once
// The backup page's steps from the job's widgets: the job panel (step 0) with the estimate
// command, its result and the button that reopens the disc analysis below its grid, and the
// options step (step 1, never shown) with the window's device button.

#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QPointer>

namespace job {
class EstimateController;
struct JobModule;
} // namespace job

class QLabel;
class QPushButton;

namespace vorkan2 {

class JobPageWidgets final : public shell::ui::WizardPageWidgets {
    Q_OBJECT

public:
    JobPageWidgets(job::JobModule& module, const QString& invalidNameChars,
                   job::EstimateController& estimate, QObject* parent = nullptr);
    ~JobPageWidgets() override;

    QWidget* stepWidget(int step) override;
    void placeDeviceButton(QWidget* button) override;
    FittedGrid fittedGrid() override;

    job::ui::BackupJobPanel* panel() const { return panel_; }
    QPushButton* estimateButton() const { return estimate_; }
    // EstimateDisc and pbEstimateInfo: shown together while the estimate indicator is.
    QLabel* estimateSummary() const { return estimateSummary_; }
    QPushButton* estimateInfoButton() const { return estimateInfo_; }

private:
    // Until the window takes them in, the widgets are this object's.
    QPointer<job::ui::BackupJobPanel> panel_;
    QPointer<job::ui::BackupOptionsStep> options_;
    QPushButton* estimate_;
    QLabel* estimateSummary_;
    QPushButton* estimateInfo_;
    bool panelTaken_ = false;
    bool optionsTaken_ = false;
};

} // namespace vorkan2
