#include "apps/mendloft/KitWindowRules.h"

#include "core/ActionRun.h"
#include "core/AppState.h"
#include "core/EventPump.h"
#include "core/FlagGuard.h"
#include "core/WorkFolders.h"
#include "core/shell/ActionDrivers.h"
#include "core/shell/DriveServices.h"
#include "core/shell/MainView.h"
#include "core/shell/RestorePage.h"
#include "core/shell/WizardLook.h"

namespace restoreapp {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Restore;
// The window's first placement leaves this much of the screen's height free.
constexpr double kScreenHeightLeftTwips = 350;

} // namespace

void KitWindowRules::Form_Load() {
    s_.pump.processEvents();
    SetupRestoreWindow();
    s_.view.hideWindow();
    s_.view.LayoutMainWindow();
}

void KitWindowRules::SetupRestoreWindow() {
    core::AppState& state = s_.state;
    s_.view.setCaption(state.context.appTitle());
    s_.view.setStopVisible(kPage, false);
    s_.view.showPage(core::MainPage::Restore);
    setWizardStep(core::kEditStep);
    s_.restore.ResetRestorePage();
    s_.restore.UpdateRestoreButtons();
    core::SetWorkFolder(state.context);
    s_.drives.doReadDvcData();
}

void KitWindowRules::Form_Activate() {
    if (activated_)
        return;
    activated_ = true;
    s_.view.LayoutMainWindow();
    const QSizeF screen = s_.view.screenSizeTwips();
    s_.view.placeWindow(
        {QRectF(0, 0, screen.width(), screen.height() - kScreenHeightLeftTwips), true});
    s_.pump.processEvents();
    doDevice();
}

bool KitWindowRules::Form_QueryUnload() const {
    return !s_.state.gate.actionBusy && !s_.state.gate.taskInProgress;
}

void KitWindowRules::PBNext_Click() {
    core::AppState& state = s_.state;
    if (state.gate.actionBusy || state.gate.modalDialogOpen)
        return;
    // Held for the whole restore, so a second press stays quiet.
    core::FlagGuard modal(state.gate.modalDialogOpen);
    if (s_.view.wizardStep(core::Wizard::Restore) == core::kEditStep)
        setWizardStep(core::kReadyStep);
    else
        s_.restore.StartRestore();
}

void KitWindowRules::PBBack_Click() {
    if (s_.view.wizardStep(core::Wizard::Restore) == core::kReadyStep)
        setWizardStep(core::kEditStep);
}

void KitWindowRules::pbStop_Click() {
    core::RunningAction::requestStop();
    s_.view.setStopEnabled(kPage, false);
    // The kit erases nothing: the caption always says the action stops.
    s_.view.setProgressCaption(kPage, QStringLiteral("Stop action, please wait..."));
    s_.pump.processEvents();
    s_.drives.unlockMedium();
}

void KitWindowRules::PBSTART_Click() {
    if (s_.runAboutDialog)
        s_.runAboutDialog();
}

void KitWindowRules::doDevice() {
    core::AppState& state = s_.state;
    const core::RecorderSet before = state.recorders.inUse;
    const int mode = state.context.devices().dvcType;
    {
        core::FlagGuard modal(state.gate.modalDialogOpen);
        core::FlagGuard task(state.gate.taskInProgress);
        s_.drives.showDeviceDialog(core::DeviceDialogCause::UserCommand);
        s_.pump.processEvents();
    }
    const bool changed = !state.recorders.inUse.sameDrives(before) || state.context.devices().dvcType != mode;
    if (changed && s_.view.wizardStep(core::Wizard::Restore) == core::kReadyStep)
        s_.actions.ShowActionSummary(kPage);
}

bool KitWindowRules::setWizardStep(int step) {
    if (s_.state.gate.actionBusy || step < core::kEditStep || step > core::kReadyStep)
        return false;
    s_.view.setNextLook(kPage, core::NextLookOnStep(core::Wizard::Restore, step));
    s_.view.setBackEnabled(kPage, core::BackEnabledOnStep(step));
    s_.restore.RestoreTab_Switch(step);
    s_.view.showWizardStep(core::Wizard::Restore, step);
    return true;
}

} // namespace restoreapp
