#pragma once
// The restore page's first step until the restore subsystem brings it: a panel that says
// restoring is not available yet. A right click on it pops the page's menu up, whose
// commands say the same.

#include "core/ui/shell/WizardPageWidgets.h"

namespace core {

class UnavailableRestoreWidgets final : public WizardPageWidgets {
    Q_OBJECT

public:
    using WizardPageWidgets::WizardPageWidgets;

    QWidget* stepWidget(int step) override;
};

} // namespace core
