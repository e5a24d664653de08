/*
 * Runs the tray host. windowActivated() acts on the first activation only. Menu items are checked
 * through menuItemState(), and the commandRunning_ flag mutes the icon and menu while a command
 * runs. The icon's id moves between 0 and 1. Showing and hiding keep gate.mainWindowHidden in step
 * with the view.
 */
#include "shell/TrayController.h"

#include "core/interfaces/MainView.h"
#include "core/interfaces/TrayIcon.h"
#include "core/program/FlagGuard.h"
#include "core/system/EventPump.h"
#include "shell/MainWindowLifecycle.h"
#include "shell/PageController.h"

namespace shell {

void TrayController::windowActivated() {
    if (hostActivated_)
        return;
    hostActivated_ = true;
    showMainWindow();
    // Letting events through before the drive check means the session may end in between;
    // unloaded_ is then true and the dialog stays closed.
    s_.pump.processEvents();
    if (unloaded_)
        return; // the session ended meanwhile
    if (s_.recorders.inUse.isEmpty())
        pages_.openDeviceSettingsDialog(core::DeviceDialogCause::NoRecorderAtStart);
}

void TrayController::showMainWindow() {
    if (!s_.gate.mainWindowHidden)
        return;
    main_.showMainWindow();
    s_.gate.mainWindowHidden = false;
    s_.view.focusWindow();
}

void TrayController::hideMainWindow() {
    s_.view.hideWindow();
    s_.gate.mainWindowHidden = true;
}

void TrayController::iconClicked() {
    if (!commandRunning_)
        showMainWindow();
}

core::ItemState TrayController::menuItemState(TrayItem item) const {
    TrayMenuContext context;
    context.mainWindowHidden = s_.gate.mainWindowHidden;
    context.systemTray = s_.context.settings().SystemTray;
    context.taskInProgress = s_.gate.taskInProgress;
    // A modal dialog and a menu command that still runs both count as quiet for trayItemState.
    context.quiet = s_.gate.modalDialogOpen || commandRunning_;
    context.page = s_.view.currentPage();
    return trayItemState(item, context);
}

void TrayController::menuItemChosen(TrayItem item) {
    // The desktop's panel may show a menu opened before an action started: the rule is
    // asked again when the item is chosen.
    if (!menuItemState(item).enabled)
        return;
    // The flag stays set for the whole command, including the dialogs it opens, so iconClicked and
    // menuItemState see it meanwhile.
    core::FlagGuard running(commandRunning_);
    switch (item) {
    case TrayItem::Open:
        showMainWindow();
        break;
    case TrayItem::Hide:
        hideMainWindow();
        break;
    case TrayItem::Backup:
        pages_.openBackupTask(false);
        main_.showMainWindow();
        break;
    case TrayItem::Restore:
        pages_.openRestoreTask();
        main_.showMainWindow();
        break;
    case TrayItem::Schedule:
        pages_.openScheduleTask();
        main_.showMainWindow();
        break;
    case TrayItem::Device:
        pages_.openDeviceSettingsDialog();
        break;
    case TrayItem::Default:
        pages_.openDefaultOptions();
        break;
    case TrayItem::Exit:
        exitProgram();
        break;
    case TrayItem::Settings:
        break; // the submenu
    }
}

void TrayController::addTrayIcon() {
    if (iconId_ != 0 || !s_.trayIcon.isAvailable())
        return;
    // Only this line changes iconId_ from 0, and the 0 test above keeps it from passing 1.
    iconId_ += 1;
    s_.trayIcon.showIcon(trayTip());
}

void TrayController::removeTrayIcon() {
    if (iconId_ == 0)
        return;
    s_.trayIcon.hideIcon();
    iconId_ = 0;
}

void TrayController::modifySystemTrayTip(int id, const QString& tip) {
    // Id 0 never matches, so a tip for an icon that was removed is dropped.
    if (id != 0 && id == iconId_)
        s_.trayIcon.setTip(tip);
}

void TrayController::systemTrayOptionChanged() {
    if (!s_.shell.mainActivated)
        return; // the first activation adds the icon
    if (s_.context.settings().SystemTray)
        addTrayIcon();
    else
        removeTrayIcon();
}

void TrayController::exitProgram() {
    main_.requestExit();
    // A set exitRequested means the main window refused to close; the flag is reset and the host
    // stays loaded.
    if (!s_.gate.exitRequested)
        unloadTrayHost();
    else
        s_.gate.exitRequested = false; // refused: both stay
}

bool TrayController::unloadTrayHost() {
    if (unloaded_)
        return true;
    // While an action is busy the caller gets false and the icon stays.
    if (s_.gate.actionBusy)
        return false;
    removeTrayIcon();
    // The flag is set before the program is asked to end, so any later call returns true at once.
    unloaded_ = true;
    main_.endIfAllUnloaded();
    return true;
}

} // namespace shell
