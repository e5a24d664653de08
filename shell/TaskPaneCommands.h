#pragma once
// What the start page's task pane does: a click on an item opens its task by the item's
// key, compared in upper case; the options panel's two check boxes switch the sound and
// the tray icon. The pane tests no flag and asks no save question: it is reachable only
// while the start page shows, and no action runs from there.

#include "shell/ShellServices.h"

#include <QString>

namespace shell {

class PageController;
class TrayController;

class TaskPaneCommands {
public:
    TaskPaneCommands(const ShellServices& services, PageController& pages, TrayController& tray)
        : s_(services), pages_(pages), tray_(tray) {}

    // "TASK01" the backup page with a fresh job, "TASK02" the restore page, "TASK03" the
    // schedule page, "TASK04" the erase page, "DEFAULT" the default options; any other
    // key (the options holder) nothing.
    void openTaskPaneItem(const QString& key);

    // The option boxes: 0 "Play sound to call attention" (ticking it plays the sound
    // once), 1 "Minimize to system tray" (the icon follows at once after the first
    // activation). The values reach the settings file with the next save.
    void optionTicked(int index, bool ticked);

private:
    ShellServices s_;
    PageController& pages_;
    TrayController& tray_;
};

} // namespace shell
