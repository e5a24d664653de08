#pragma once
// The restore page's steps from the restore widgets: the index and selection panel
// (step 0). Its tree is the grid the window fits when the page opens, and a right click
// on the tree pops the page's menu up.

#include "restore/ui/RestoreIndexPanel.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QPointer>

namespace restore {
class RestorePageModel;
}

namespace restore::ui {

class RestorePageWidgets final : public shell::ui::WizardPageWidgets {
    Q_OBJECT

public:
    explicit RestorePageWidgets(RestorePageModel& page, QObject* parent = nullptr);
    ~RestorePageWidgets() override;

    QWidget* stepWidget(int step) override;

    RestoreIndexPanel* panel() const { return panel_; }

private:
    // Until the window takes it in, the panel is this object's.
    QPointer<RestoreIndexPanel> panel_;
    bool panelTaken_ = false;
};

} // namespace restore::ui
