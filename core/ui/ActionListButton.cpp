/*
 * Builds the Print and Export drop-down for one action page's list, with item states set from
 * ActionGridCommands each time the list opens and a chosen item passed back with its page and
 * list. Only the Backup error list's button also follows VerifyReports' caption.
 */
#include "core/ui/ActionListButton.h"

#include "core/verify/VerifyReports.h"

namespace core {

ActionListButton::ActionListButton(ActionGridCommands& commands, VerifyReports& verifyReports,
                                   ActionPage page, ActionList list, QWidget* parent)
    : DropDownButton(commands.caption(page, list), parent) {
    addItem(ActionGridCommands::kPrintItem, QStringLiteral("&Print"));
    addItem(ActionGridCommands::kExportItem, QStringLiteral("&Export"));
    // commands is captured by reference here and below, so it must outlive this button.
    connect(this, &DropDownButton::opening, this, [this, &commands, page, list] {
        const bool enabled = commands.itemsEnabled(page, list);
        setItemEnabled(ActionGridCommands::kPrintItem, enabled);
        setItemEnabled(ActionGridCommands::kExportItem, enabled);
    });
    connect(this, &DropDownButton::itemChosen, this,
            [&commands, page, list](int id) { commands.itemChosen(page, list, id); });
    if (page == ActionPage::Backup && list == ActionList::ErrorList)
        connect(&verifyReports, &VerifyReports::captionChanged, this, &QToolButton::setText);
}

} // namespace core
