/*
 * Takes the main window from its hidden load, through first activation, to the unload, keeping
 * unloaded_ and the gate's mainWindowHidden in step with what the view shows. Close requests go
 * through decideMainWindowClose, and this class acts on the verdict. An unload deletes temporary
 * index files and disc logs, saves the settings with the placement read before hiding, and then
 * lets the program end once the tray host is unloaded too. Until setTrayHost is called, the tray
 * steps are skipped.
 */
#include "shell/MainWindowLifecycle.h"

#include "core/interfaces/DriveServices.h"
#include "core/interfaces/JobPage.h"
#include "core/interfaces/MainView.h"
#include "core/interfaces/MainWindowPlacement.h"
#include "core/program/InitData.h"
#include "core/settings/IniFile.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/verify/VerifyReports.h"
#include "shell/PageController.h"
#include "shell/TrayController.h"

namespace shell {

void MainWindowLifecycle::loadWindow(const std::function<void()>& loadSteps) {
    s_.pump.processEvents();
    s_.view.showPage(core::MainPage::Start);
    if (loadSteps)
        loadSteps();
    s_.view.setCaption(s_.context.appTitle());
    s_.view.hideWindow();
    s_.gate.mainWindowHidden = true;
    s_.view.layoutMainWindow(); // nothing while hidden
}

void MainWindowLifecycle::showMainWindow() {
    // Once unloaded, the window is never shown again.
    if (unloaded_)
        return;
    s_.pump.processEvents();
    s_.view.showWindow();
    s_.gate.mainWindowHidden = false;
    // mainActivated lives in the shared shell state, so activation's one-time work runs only on
    // the first showing.
    if (!s_.shell.mainActivated)
        windowActivated();
}

void MainWindowLifecycle::windowActivated() {
    if (s_.context.settings().SystemTray && tray_)
        tray_->addTrayIcon();
    s_.shell.mainActivated = true;
    s_.view.layoutMainWindow();
    placeFromSettings();
    s_.pump.processEvents();
    if (unloaded_)
        return; // the session ended meanwhile
    if (!s_.drives.checkDrivesForDiscType(0))
        pages_.openDeviceSettingsDialog(core::DeviceDialogCause::NoRecorderAtStart);
}

void MainWindowLifecycle::placeFromSettings() {
    const core::WindowPlacement stored =
        core::readWindowPlacement(core::IniFile::load(s_.context.settingsFile()));
    s_.view.placeWindow(core::placeMainWindow(stored, s_.view.screenSizeTwips()));
}

bool MainWindowLifecycle::trayIconShown() const {
    return tray_ && tray_->iconShown();
}

bool MainWindowLifecycle::requestClose(CloseKind kind) {
    // A request after the unload reports true again without repeating the clean-up.
    if (unloaded_)
        return true;
    const CloseDecision decision =
        decideMainWindowClose({kind, trayIconShown(), s_.gate.exitRequested,
                               s_.gate.actionBusy || s_.gate.taskInProgress});
    switch (decision.verdict) {
    case CloseVerdict::Refuse:
        return false;
    case CloseVerdict::Hide:
        s_.view.hideWindow();
        s_.gate.mainWindowHidden = true;
        return false;
    case CloseVerdict::Unload:
        break;
    }
    // Cancel at the save question refuses the close before the exit request is cleared, so
    // exitRequested stays set.
    if (decision.askSave && !s_.job.confirmSaveJobChanges())
        return false;
    if (decision.clearExitRequest)
        s_.gate.exitRequested = false;
    // For a session end or a user close without a tray icon, the tray host is asked to unload
    // before the window's own clean-up.
    if (decision.unloadTrayHostFirst && tray_)
        tray_->unloadTrayHost();
    unloadWindow();
    return true;
}

void MainWindowLifecycle::unloadWindow() {
    // The placement is read while the window is still shown, because it is saved with the settings
    // below.
    const core::WindowPlacement placement = s_.view.currentPlacement();
    s_.view.hideWindow();
    {
        core::BusyPointerScope busy(s_.busy);
        s_.job.deleteTempIndexFiles();
        s_.verifyReports.clearDiscLogs();
        core::saveInitData(s_.context, placement);
    }
    unloaded_ = true;
    endIfAllUnloaded();
}

void MainWindowLifecycle::requestExit() {
    s_.gate.exitRequested = true;
    // With exitRequested set, this FromProgram close meets the exit rule: it is refused while
    // busy, and otherwise asks the save question and unloads without unloading the tray host
    // first.
    requestClose(CloseKind::FromProgram);
}

void MainWindowLifecycle::readInitData() {
    core::readInitData(s_.context);
    s_.view.showOptionBoxes(s_.context.settings().PlaySound, s_.context.settings().SystemTray);
}

void MainWindowLifecycle::saveInitData() {
    core::saveInitData(s_.context, s_.view.currentPlacement());
}

void MainWindowLifecycle::endIfAllUnloaded() {
    // With no tray host set, the main window's unload alone ends the program.
    if (unloaded_ && (!tray_ || tray_->isUnloaded()))
        s_.view.endProgram();
}

} // namespace shell
