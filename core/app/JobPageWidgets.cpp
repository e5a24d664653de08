#include "core/app/JobPageWidgets.h"

#include "core/shell/MainPage.h"
#include "job/JobModule.h"
#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"

namespace core {

JobPageWidgets::JobPageWidgets(job::JobModule& module, const QString& invalidNameChars,
                               QObject* parent)
    : WizardPageWidgets(parent), panel_(new job::ui::BackupJobPanel(module, invalidNameChars)),
      options_(new job::ui::BackupOptionsStep(module.job, module.editor)) {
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

} // namespace core
