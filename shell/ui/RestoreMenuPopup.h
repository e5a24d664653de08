#pragma once
// The restore tree's context menu "Restore", popped up by a right click on the tree, in
// VORKAN2's main window and in the restore kit's window alike.

class QWidget;

namespace shell {
class RestoreMenuCommands;
} // namespace shell

namespace shell::ui {

class WizardPageWidgets;

// From now on a right click on the restore page's tree pops the menu up over `owner`, with
// the items `commands` enables, and hands the chosen item to `commands`.
void bindRestoreMenu(WizardPageWidgets& restoreSteps, QWidget& owner,
                     RestoreMenuCommands& commands);

} // namespace shell::ui
