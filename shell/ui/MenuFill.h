#pragma once
// Drop-down lists and context menus filled from the item tables of the main window's
// rules. Shortcuts are shown beside their items only: the lists do not bind them (Ctrl+X
// stays Cut in the text boxes).

#include "core/interfaces/MenuItem.h"

#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace core {
class DropDownButton;
} // namespace core

namespace shell::ui {

void fillDropDown(core::DropDownButton& button, const core::MenuItems& items);

// Adds the items to a menu, each enabled as `enabled` says; a chosen item calls `chosen`
// with its identifier.
void fillMenu(QMenu& menu, const core::MenuItems& items, const std::function<bool(int)>& enabled,
              const std::function<void(int)>& chosen);

// A context menu of the items, titled `caption`, popped up at the global point `at`; returns
// once it has closed (after the chosen item's command).
void popUpMenu(QWidget* owner, const QString& caption, const core::MenuItems& items,
               const std::function<bool(int)>& enabled, const std::function<void(int)>& chosen,
               const QPoint& at);

} // namespace shell::ui
