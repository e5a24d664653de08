/*
 * Wraps the restore index panel as the wizard's edit step, owning it until the window takes it,
 * and turns right clicks on its tree into the page's context menu signal.
 */
#include "restore/ui/RestorePageWidgets.h"

#include "core/interfaces/MainPage.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "restore/ui/RestoreTreeView.h"

namespace restore::ui {

RestorePageWidgets::RestorePageWidgets(RestorePageModel& page, QObject* parent)
    : shell::ui::WizardPageWidgets(parent), panel_(new RestoreIndexPanel(page)) {
    RestoreTreeView* tree = panel_->treeView();
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
        // Tree positions arrive in viewport coordinates, so they are mapped from the viewport to
        // the screen.
        emit contextMenuRequested(tree->viewport()->mapToGlobal(at));
    });
}

RestorePageWidgets::~RestorePageWidgets() {
    if (!panelTaken_)
        delete panel_;
}

QWidget* RestorePageWidgets::stepWidget(int step) {
    if (step != core::kEditStep)
        return nullptr;
    panelTaken_ = true;
    return panel_;
}

} // namespace restore::ui
