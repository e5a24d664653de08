/*
 * A restore page with no restore subsystem behind it. Its ready step resets the action flags and
 * shows the restore summary. Its menu disables the selection and find items. Restore, loading a
 * disc, reading the index and choosing a folder each say that they are not available yet.
 */
#include "core/shell/UnavailableRestorePage.h"

#include "core/AppState.h"
#include "core/shell/ActionDrivers.h"
#include "core/shell/MainPage.h"
#include "core/shell/NotAvailable.h"

namespace core {

void UnavailableRestorePage::RestoreTab_Switch(int step) {
    // Only the ready step does anything; every other step leaves the page and the state unchanged.
    if (step != kReadyStep)
        return;
    // The abort, stop and prepared flags are cleared before the summary is shown.
    state_.ActionAborted = 0;
    state_.StopRequested = false;
    state_.ActionPrepared = false;
    actions_.ShowActionSummary(ActionPage::Restore);
}

void UnavailableRestorePage::StartRestore() {
    TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("Restoring from disc"));
}

DisabledRestoreItems UnavailableRestorePage::disabledMenuItems() const {
    // No tree is loaded: nothing to select or find.
    return {RestoreMenuItem::SelectAll, RestoreMenuItem::InvertSelect, RestoreMenuItem::Find,
            RestoreMenuItem::FindNext};
}

void UnavailableRestorePage::menuCommand(RestoreMenuItem item) {
    switch (item) {
    case RestoreMenuItem::LoadDisc:
        TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("The load-disc dialog"));
        break;
    case RestoreMenuItem::ReadIndex:
        TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("Reading the backup index"));
        break;
    case RestoreMenuItem::SelectFolder:
        TellNotAvailable(prompt_, state_.AppTitle,
                         QStringLiteral("Choosing the restoration folder"));
        break;
    // Every other item, including the disabled ones and the device, options and explorer items,
    // does nothing here.
    default:
        break;
    }
}

} // namespace core
