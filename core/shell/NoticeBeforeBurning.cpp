/*
 * Before a burn, shows the notice dialog if the settings file asks for it. modalDialogOpen stays
 * set only while the dialog runs. Pending events are processed after it closes.
 */
#include "core/shell/NoticeBeforeBurning.h"

#include "core/AppState.h"
#include "core/EventPump.h"
#include "core/FlagGuard.h"
#include "core/ImportantNotice.h"
#include "core/shell/CoreDialogs.h"

namespace core {

void ShowNoticeBeforeBurning(AppState& state, CoreDialogs& dialogs, EventPump& pump) {
    if (!NoticeWanted(state.context.settingsFile()))
        return;
    {
        FlagGuard modal(state.gate.modalDialogOpen);
        dialogs.runNoticeDialog();
    }
    pump.processEvents();
}

} // namespace core
