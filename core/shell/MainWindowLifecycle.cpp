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

void MainWindowLifecycle::Form_Load(const std::function<void()>& loadSteps) {
    s_.pump.processEvents();
    s_.view.showPage(MainPage::Start);
    if (loadSteps)
        loadSteps();
    s_.view.setCaption(s_.state.AppTitle);
    s_.view.hideWindow();
    s_.state.MainWindowHidden = true;
    s_.view.LayoutMainWindow(); // nothing while hidden
}

void MainWindowLifecycle::doShow() {
    if (unloaded_)
        return;
    s_.pump.processEvents();
    s_.view.showWindow();
    s_.state.MainWindowHidden = false;
    if (!s_.state.MainActivated)
        Form_Activate();
}

void MainWindowLifecycle::Form_Activate() {
    AppState& state = s_.state;
    if (state.Settings.SystemTray && tray_)
        tray_->doAddTrayIcon();
    state.MainActivated = true;
    s_.view.LayoutMainWindow();
    placeFromSettings();
    s_.pump.processEvents();
    if (unloaded_)
        return; // the session ended meanwhile
    if (!s_.drives.CheckDrivesForDiscType(0))
        pages_.doDevice(DeviceDialogCause::NoRecorderAtStart);
}

void MainWindowLifecycle::placeFromSettings() {
    const WindowPlacement stored = ReadWindowPlacement(IniFile::load(s_.state.SettingsFile));
    s_.view.placeWindow(PlaceMainWindow(stored, s_.view.screenSizeTwips()));
}

bool MainWindowLifecycle::trayIconShown() const {
    return tray_ && tray_->iconShown();
}

bool MainWindowLifecycle::requestClose(CloseKind kind) {
    if (unloaded_)
        return true;
    AppState& state = s_.state;
    const CloseDecision decision = DecideMainWindowClose(
        {kind, trayIconShown(), state.ExitRequested, state.ActionBusy || state.TaskInProgress});
    switch (decision.verdict) {
    case CloseVerdict::Refuse:
        return false;
    case CloseVerdict::Hide:
        s_.view.hideWindow();
        state.MainWindowHidden = true;
        return false;
    case CloseVerdict::Unload:
        break;
    }
    if (decision.askSave && !s_.job.ConfirmSaveJobChanges())
        return false;
    if (decision.clearExitRequest)
        state.ExitRequested = false;
    if (decision.unloadTrayHostFirst && tray_)
        tray_->unloadTrayHost();
    Form_Unload();
    return true;
}

void MainWindowLifecycle::Form_Unload() {
    AppState& state = s_.state;
    const WindowPlacement placement = s_.view.currentPlacement();
    s_.view.hideWindow();
    {
        BusyPointerScope busy(s_.busy);
        s_.job.DeleteTempIndexFiles();
        s_.verifyReports.ClearDiscLogs();
        core::doSaveInitData(state, placement);
        state.MainObject = nullptr;
    }
    unloaded_ = true;
    endIfAllUnloaded();
}

void MainWindowLifecycle::doExit() {
    s_.state.ExitRequested = true;
    requestClose(CloseKind::FromProgram);
}

void MainWindowLifecycle::doReadInitData() {
    core::doReadInitData(s_.state);
    s_.view.showOptionBoxes(s_.state.Settings.PlaySound, s_.state.Settings.SystemTray);
}

void MainWindowLifecycle::doSaveInitData() {
    core::doSaveInitData(s_.state, s_.view.currentPlacement());
}

void MainWindowLifecycle::endIfAllUnloaded() {
    if (unloaded_ && (!tray_ || tray_->isUnloaded()))
        s_.view.endProgram();
}

} // namespace core
