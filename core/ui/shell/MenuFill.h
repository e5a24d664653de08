#pragma once
// Drop-down lists and context menus filled from the item tables of the main window's
// rules. Shortcuts are shown beside their items only: the lists do not bind them (Ctrl+X
// stays Cut in the text boxes).

#include "core/shell/MenuItem.h"

#include <functional>

class QMenu;

namespace core {

class DropDownButton;

void FillDropDown(DropDownButton& button, const MenuItems& items);

// Adds the items to a menu, each enabled as `enabled` says; a chosen item calls `chosen`
// with its identifier.
void FillMenu(QMenu& menu, const MenuItems& items, const std::function<bool(int)>& enabled,
              const std::function<void(int)>& chosen);

} // namespace core
