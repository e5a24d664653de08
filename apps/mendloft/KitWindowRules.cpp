/*
 * Holds the kit window's behaviour apart from its widgets, reaching everything through
 * KitWindowServices. The UiGate flags decide what a request may do: actionBusy blocks steps and
 * closing, modalDialogOpen blocks a second Next, and taskInProgress, held while the device dialog
 * is up, blocks closing.
 */
#include "apps/mendloft/KitWindowRules.h"

#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/DriveServices.h"
#include "core/interfaces/MainView.h"
#include "core/interfaces/RestorePage.h"
#include "core/interfaces/WizardLook.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/program/WorkFolders.h"
#include "core/system/EventPump.h"

namespace mendloft {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Restore;
// The window's first placement leaves this much of the screen's height free.
constexpr double kScreenHeightLeftTwips = 350;

} // namespace

void KitWindowRules::loadWindow() {
    s_.pump.processEvents();
    setupRestoreWindow();
    s_.view.hideWindow();
    s_.view.layoutMainWindow();
}

void KitWindowRules::setupRestoreWindow() {
    s_.view.setCaption(s_.context.appTitle());
    s_.view.setStopVisible(kPage, false);
    s_.view.showPage(core::MainPage::Restore);
    // The wizard starts on the edit step; this call is refused only if actionBusy is already set.
    setWizardStep(core::kEditStep);
    s_.restore.resetRestorePage();
    s_.restore.updateRestoreButtons();
    core::setWorkFolder(s_.context);
    s_.drives.readDeviceSettings();
}

void KitWindowRules::windowActivated() {
    // Later activations return here, so the placement and the device dialog happen once per run.
    if (activated_)
        return;
    activated_ = true;
    s_.view.layoutMainWindow();
    const QSizeF screen = s_.view.screenSizeTwips();
    // Example: on a screen of 15360 x 11520 twips the rectangle is 15360 x 11170 twips from the
    // top-left corner.
    s_.view.placeWindow(
        {QRectF(0, 0, screen.width(), screen.height() - kScreenHeightLeftTwips), true});
    s_.pump.processEvents();
    openDeviceSettingsDialog();
}

bool KitWindowRules::mayClose() const {
    return !s_.gate.actionBusy && !s_.gate.taskInProgress;
}

void KitWindowRules::stepNext() {
    if (s_.gate.actionBusy || s_.gate.modalDialogOpen)
        return;
    // Held for the whole restore, so a second press stays quiet.
    core::FlagGuard modal(s_.gate.modalDialogOpen);
    // On the edit step Next only moves to the ready step; on the ready step it starts the restore.
    if (s_.view.wizardStep(core::Wizard::Restore) == core::kEditStep)
        setWizardStep(core::kReadyStep);
    else
        s_.restore.startRestore();
}

void KitWindowRules::stepBack() {
    if (s_.view.wizardStep(core::Wizard::Restore) == core::kReadyStep)
        setWizardStep(core::kEditStep);
}

void KitWindowRules::stopAction() {
    core::RunningAction::requestStop();
    s_.view.setStopEnabled(kPage, false);
    // The kit erases nothing: the caption always says the action stops.
    s_.view.setProgressCaption(kPage, QStringLiteral("Stop action, please wait..."));
    // Lets the new caption and the disabled button show before the medium is unlocked.
    s_.pump.processEvents();
    s_.drives.unlockMedium();
}

void KitWindowRules::startAction() {
    if (s_.runAboutDialog)
        s_.runAboutDialog();
}

void KitWindowRules::openDeviceSettingsDialog() {
    // The drives in use and the device mode are copied first, so a change can be detected
    // afterwards.
    const core::RecorderSet before = s_.recorders.inUse;
    const int mode = s_.context.devices().deviceMode;
    {
        core::FlagGuard modal(s_.gate.modalDialogOpen);
        core::FlagGuard task(s_.gate.taskInProgress);
        s_.drives.showDeviceDialog(core::DeviceDialogCause::UserCommand);
        s_.pump.processEvents();
    }
    const bool changed =
        !s_.recorders.inUse.sameDrives(before) || s_.context.devices().deviceMode != mode;
    // Only the ready step shows a summary, so a change made on the edit step writes nothing.
    if (changed && s_.view.wizardStep(core::Wizard::Restore) == core::kReadyStep)
        s_.actions.showActionSummary(kPage);
}

bool KitWindowRules::setWizardStep(int step) {
    // Any step outside kEditStep..kReadyStep, or any step while actionBusy is set, returns false
    // and changes nothing.
    if (s_.gate.actionBusy || step < core::kEditStep || step > core::kReadyStep)
        return false;
    s_.view.setNextLook(kPage, core::nextLookOnStep(core::Wizard::Restore, step));
    s_.view.setBackEnabled(kPage, core::backEnabledOnStep(step));
    s_.restore.showRestoreStep(step);
    s_.view.showWizardStep(core::Wizard::Restore, step);
    return true;
}

} // namespace mendloft
