/*
 * Connects the restore steps' context-menu requests to a popup built from the restore item table,
 * asking RestoreMenuCommands which items are disabled each time the menu opens and handing the
 * chosen item back to it.
 */
#include "core/ui/shell/RestoreMenuPopup.h"

#include "core/shell/RestoreMenuCommands.h"
#include "core/ui/shell/MenuFill.h"
#include "core/ui/shell/WizardPageWidgets.h"

#include <QWidget>

namespace core {

void BindRestoreMenu(WizardPageWidgets& restoreSteps, QWidget& owner,
                     RestoreMenuCommands& commands) {
    QObject::connect(
        &restoreSteps, &WizardPageWidgets::contextMenuRequested, &owner,
        [&owner, &commands](const QPoint& at) {
            // The disabled set is taken once as the menu opens. An item is enabled when its
            // identifier, cast to RestoreMenuItem, is absent from that set.
            const DisabledRestoreItems disabled = commands.opening();
            PopUpMenu(
                &owner, RestoreMenuCaption(), RestoreMenuItems(),
                [&](int id) { return !disabled.count(static_cast<RestoreMenuItem>(id)); },
                [&](int id) { commands.chosen(static_cast<RestoreMenuItem>(id)); }, at);
        });
}

} // namespace core
