/*
 * Turns the rules' item tables into Qt menus. Separators stay separators, and every other item's
 * caption carries its shortcut text after a tab. fillDropDown adds items to a drop-down button by
 * id. fillMenu asks a callback whether each item is enabled and reports the item's id when it is
 * triggered. popUpMenu builds a menu on the stack, fills it and runs it at a point.
 */
#include "shell/ui/MenuFill.h"

#include "core/ui/DropDownButton.h"

#include <QMenu>

namespace shell::ui {

namespace {

QString captionWithShortcut(const core::MenuItem& item) {
    // Text after a tab is shown in the menu's shortcut column.
    return item.shortcut.isEmpty() ? item.caption : item.caption + u'\t' + item.shortcut;
}

} // namespace

void fillDropDown(core::DropDownButton& button, const core::MenuItems& items) {
    for (const core::MenuItem& item : items) {
        if (item.isSeparator())
            button.addSeparator();
        else
            button.addItem(item.id, captionWithShortcut(item));
    }
}

void fillMenu(QMenu& menu, const core::MenuItems& items, const std::function<bool(int)>& enabled,
              const std::function<void(int)>& chosen) {
    for (const core::MenuItem& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(captionWithShortcut(item));
        action->setEnabled(enabled(item.id));
        // The id and the callback are copied into the lambda because `item` refers into the table.
        // The connection uses the menu as its context, so it ends when the menu is destroyed.
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, &menu, [chosen, id] { chosen(id); });
    }
}

void popUpMenu(QWidget* owner, const QString& caption, const core::MenuItems& items,
               const std::function<bool(int)>& enabled, const std::function<void(int)>& chosen,
               const QPoint& at) {
    QMenu menu(caption, owner);
    fillMenu(menu, items, enabled, chosen);
    menu.exec(at);
}

} // namespace shell::ui
