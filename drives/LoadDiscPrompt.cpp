#include "drives/LoadDiscPrompt.h"

#include "core/AppState.h"
#include "core/EventPump.h"
#include "core/FlagGuard.h"

namespace drives {

void LoadDiscPrompt::PromptLoadDisc(const LoadDiscRequest& request) {
    {
        core::FlagGuard modal(services_.state.gate.modalDialogOpen);
        LoadDiscController controller(services_, request);
        controller.Form_Load();
        dialog_.runLoadDiscDialog(controller);
    }
    services_.pump.processEvents();
}

} // namespace drives
