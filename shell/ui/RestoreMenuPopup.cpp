#include "shell/ui/RestoreMenuPopup.h"

#include "shell/RestoreMenuCommands.h"
#include "shell/ui/MenuFill.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QWidget>

namespace core {

void bindRestoreMenu(WizardPageWidgets& restoreSteps, QWidget& owner,
                     RestoreMenuCommands& commands) {
    QObject::connect(
        &restoreSteps, &WizardPageWidgets::contextMenuRequested, &owner,
        [&owner, &commands](const QPoint& at) {
            const DisabledRestoreItems disabled = commands.opening();
            popUpMenu(
                &owner, restoreMenuCaption(), restoreMenuItems(),
                [&](int id) { return !disabled.count(static_cast<RestoreMenuItem>(id)); },
                [&](int id) { commands.chosen(static_cast<RestoreMenuItem>(id)); }, at);
        });
}

} // namespace core
