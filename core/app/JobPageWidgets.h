#pragma once
// The backup page's steps from the job's widgets: the job panel (step 0) with the estimate
// command below its grid, and the options step (step 1, never shown) with the window's
// device button.

#include "core/ui/shell/WizardPageWidgets.h"
#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"

#include <QPointer>

namespace job {
struct JobModule;
} // namespace job

class QPushButton;

namespace core {

class EstimateCommand;

class JobPageWidgets final : public WizardPageWidgets {
    Q_OBJECT

public:
    JobPageWidgets(job::JobModule& module, const QString& invalidNameChars,
                   EstimateCommand& estimate, QObject* parent = nullptr);
    ~JobPageWidgets() override;

    QWidget* stepWidget(int step) override;
    void placeDeviceButton(QWidget* button) override;
    FittedGrid fittedGrid() override;

    job::ui::BackupJobPanel* panel() const { return panel_; }
    QPushButton* estimateButton() const { return estimate_; }

private:
    // Until the window takes them in, the widgets are this object's.
    QPointer<job::ui::BackupJobPanel> panel_;
    QPointer<job::ui::BackupOptionsStep> options_;
    QPushButton* estimate_;
    bool panelTaken_ = false;
    bool optionsTaken_ = false;
};

} // namespace core
