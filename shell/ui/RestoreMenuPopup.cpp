/*
 * On every context-menu request from the restore steps, asks the commands which items to disable.
 * It then pops up the fixed restore menu over the owner, casting item ids to and from
 * RestoreMenuItem.
 */
#include "shell/ui/RestoreMenuPopup.h"

#include "shell/RestoreMenuCommands.h"
#include "shell/ui/MenuFill.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QWidget>

namespace shell::ui {

void bindRestoreMenu(WizardPageWidgets& restoreSteps, QWidget& owner,
                     RestoreMenuCommands& commands) {
    QObject::connect(
        &restoreSteps, &WizardPageWidgets::contextMenuRequested, &owner,
        [&owner, &commands](const QPoint& at) {
            // This is taken afresh for each right click. The menu's lambdas hold it by reference,
            // which works because popUpMenu returns only after the menu has closed.
            const core::DisabledRestoreItems disabled = commands.opening();
            popUpMenu(
                &owner, core::restoreMenuCaption(), core::restoreMenuItems(),
                [&](int id) { return !disabled.count(static_cast<core::RestoreMenuItem>(id)); },
                [&](int id) { commands.chosen(static_cast<core::RestoreMenuItem>(id)); }, at);
        });
}

} // namespace shell::ui
