/*
 * Asks the settings file on every call whether the notice is wanted, then runs the dialog inside a
 * scope whose guard ends before events are pumped, so pending handlers run with modalDialogOpen
 * released.
 */
#include "shell/NoticeBeforeBurning.h"

#include "core/interfaces/CoreDialogs.h"
#include "core/program/FlagGuard.h"
#include "core/program/ImportantNotice.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/system/EventPump.h"

namespace shell {

void showNoticeBeforeBurning(const core::ProgramContext& context, core::UiGate& gate,
                             core::CoreDialogs& dialogs, core::EventPump& pump) {
    if (!core::noticeWanted(context.settingsFile()))
        return;
    {
        core::FlagGuard modal(gate.modalDialogOpen);
        dialogs.runNoticeDialog();
    }
    pump.processEvents();
}

} // namespace shell
