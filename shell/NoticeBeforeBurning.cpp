#include "shell/NoticeBeforeBurning.h"

#include "core/interfaces/CoreDialogs.h"
#include "core/program/FlagGuard.h"
#include "core/program/ImportantNotice.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/system/EventPump.h"

namespace core {

void showNoticeBeforeBurning(const ProgramContext& context, UiGate& gate, CoreDialogs& dialogs,
                             EventPump& pump) {
    if (!noticeWanted(context.settingsFile()))
        return;
    {
        FlagGuard modal(gate.modalDialogOpen);
        dialogs.runNoticeDialog();
    }
    pump.processEvents();
}

} // namespace core
