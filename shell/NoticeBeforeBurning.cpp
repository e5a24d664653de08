#include "shell/NoticeBeforeBurning.h"

#include "core/EventPump.h"
#include "core/FlagGuard.h"
#include "core/ImportantNotice.h"
#include "core/ProgramContext.h"
#include "core/UiGate.h"
#include "core/interfaces/CoreDialogs.h"

namespace core {

void ShowNoticeBeforeBurning(const ProgramContext& context, UiGate& gate, CoreDialogs& dialogs,
                             EventPump& pump) {
    if (!NoticeWanted(context.settingsFile()))
        return;
    {
        FlagGuard modal(gate.modalDialogOpen);
        dialogs.runNoticeDialog();
    }
    pump.processEvents();
}

} // namespace core
