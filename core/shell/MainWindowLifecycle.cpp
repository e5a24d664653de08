/*
 * Runs the main window from load to unload. Loading leaves the window hidden, and the first show
 * activates it. Closing follows DecideMainWindowClose. Unloading clears temporary files, saves the
 * settings and ends the program once the tray host has unloaded too. unloaded_ makes every later
 * show or close a no-op.
 */
#include "core/shell/MainWindowLifecycle.h"

#include "core/AppState.h"
#include "core/BusyPointer.h"
#include "core/EventPump.h"
#include "core/IniFile.h"
#include "core/InitData.h"
#include "core/VerifyReports.h"
#include "core/shell/DriveServices.h"
#include "core/shell/JobPage.h"
#include "core/shell/MainView.h"
#include "core/shell/MainWindowPlacement.h"
#include "core/shell/PageController.h"
#include "core/shell/TrayController.h"

namespace core {

// The start page shows before the caller's load steps run; the window then stays hidden until
// doShow.
void MainWindowLifecycle::Form_Load(const std::function<void()>& loadSteps) {
    s_.pump.processEvents();
    s_.view.showPage(MainPage::Start);
    if (loadSteps)
        loadSteps();
    s_.view.setCaption(s_.state.context.appTitle());
    s_.view.hideWindow();
    s_.state.gate.mainWindowHidden = true;
    s_.view.LayoutMainWindow(); // nothing while hidden
}

void MainWindowLifecycle::doShow() {
    if (unloaded_)
        return;
    s_.pump.processEvents();
    s_.view.showWindow();
    s_.state.gate.mainWindowHidden = false;
    // Activation runs only on the first show, since Form_Activate sets mainActivated and nothing
    // here clears it.
    if (!s_.state.shell.mainActivated)
        Form_Activate();
}

void MainWindowLifecycle::Form_Activate() {
    AppState& state = s_.state;
    // The icon appears only when the SystemTray option is on and a tray host has been attached
    // with setTrayHost.
    if (state.context.settings().SystemTray && tray_)
        tray_->doAddTrayIcon();
    state.shell.mainActivated = true;
    s_.view.LayoutMainWindow();
    placeFromSettings();
    s_.pump.processEvents();
    // processEvents can dispatch a close, so the drive check is skipped if the window unloaded
    // during it.
    if (unloaded_)
        return; // the session ended meanwhile
    // When the check fails, the device dialog opens with the start-up cause, not a user command.
    if (!s_.drives.CheckDrivesForDiscType(0))
        pages_.doDevice(DeviceDialogCause::NoRecorderAtStart);
}

void MainWindowLifecycle::placeFromSettings() {
    const WindowPlacement stored =
        ReadWindowPlacement(IniFile::load(s_.state.context.settingsFile()));
    // PlaceMainWindow turns the stored, unclamped bounds and the screen size in twips into the
    // placement actually applied.
    s_.view.placeWindow(PlaceMainWindow(stored, s_.view.screenSizeTwips()));
}

bool MainWindowLifecycle::trayIconShown() const {
    return tray_ && tray_->iconShown();
}

bool MainWindowLifecycle::requestClose(CloseKind kind) {
    // Once unloaded, any further close counts as done without asking anything again.
    if (unloaded_)
        return true;
    AppState& state = s_.state;
    const CloseDecision decision =
        DecideMainWindowClose({kind, trayIconShown(), state.gate.exitRequested,
                               state.gate.actionBusy || state.gate.taskInProgress});
    switch (decision.verdict) {
    case CloseVerdict::Refuse:
        return false;
    // Hiding keeps the program running, and false tells the caller that the window did not close.
    case CloseVerdict::Hide:
        s_.view.hideWindow();
        state.gate.mainWindowHidden = true;
        return false;
    case CloseVerdict::Unload:
        break;
    }
    // A false answer from the save-changes prompt cancels the close before any flag or tray state
    // changes.
    if (decision.askSave && !s_.job.ConfirmSaveJobChanges())
        return false;
    if (decision.clearExitRequest)
        state.gate.exitRequested = false;
    if (decision.unloadTrayHostFirst && tray_)
        tray_->unloadTrayHost();
    Form_Unload();
    return true;
}

void MainWindowLifecycle::Form_Unload() {
    AppState& state = s_.state;
    // Read before the window hides, so the saved bounds are those of the visible window.
    const WindowPlacement placement = s_.view.currentPlacement();
    s_.view.hideWindow();
    {
        // The busy pointer shows only while index files and disc logs are deleted and the settings
        // are saved.
        BusyPointerScope busy(s_.busy);
        s_.job.DeleteTempIndexFiles();
        s_.verifyReports.ClearDiscLogs();
        core::doSaveInitData(state.context, placement);
    }
    // Marked unloaded only after the save; the program then ends here unless a tray host is still
    // loaded.
    unloaded_ = true;
    endIfAllUnloaded();
}

void MainWindowLifecycle::doExit() {
    // Set before closing, so the close decision sees the exit request.
    s_.state.gate.exitRequested = true;
    requestClose(CloseKind::FromProgram);
}

void MainWindowLifecycle::doReadInitData() {
    core::doReadInitData(s_.state.context);
    s_.view.showOptionBoxes(s_.state.context.settings().PlaySound,
                            s_.state.context.settings().SystemTray);
}

void MainWindowLifecycle::doSaveInitData() {
    core::doSaveInitData(s_.state.context, s_.view.currentPlacement());
}

void MainWindowLifecycle::endIfAllUnloaded() {
    // Ends the program only when the window has unloaded and there is either no tray host or it
    // has unloaded too.
    if (unloaded_ && (!tray_ || tray_->isUnloaded()))
        s_.view.endProgram();
}

} // namespace core
