/*
 * Shows one modal load-disc dialog per request and returns its controller's answer, which stays
 * cancel unless the controller gives another.
 */
#include "drives/LoadDiscPrompt.h"

#include "core/program/FlagGuard.h"
#include "core/program/UiGate.h"
#include "core/system/EventPump.h"

namespace drives {

LoadDiscAnswer LoadDiscPrompt::promptLoadDisc(const LoadDiscRequest& request) {
    LoadDiscAnswer answer = LoadDiscAnswer::cancel();
    {
        core::FlagGuard modal(gate_.modalDialogOpen);
        LoadDiscController controller(services_, request);
        controller.loadWindow();
        dialog_.runLoadDiscDialog(controller);
        answer = controller.answer();
    }
    // Runs only after the scope has cleared the modal flag and destroyed the controller.
    services_.pump.processEvents();
    return answer;
}

} // namespace drives
