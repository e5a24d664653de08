/*
 * Runs one test prompt: activates it, records its form and eject count, then applies the next
 * scripted step, stopping the prompt if left open.
 */
#include "drives/testing/ScriptedLoadDiscDialog.h"

namespace drives {

void ScriptedLoadDiscDialog::runLoadDiscDialog(LoadDiscController& controller) {
    controller.windowActivated();
    shown.push_back(controller.form());
    ejectCounts.push_back(controller.ejectCount());
    if (!script.empty()) {
        // Each step runs once, because it leaves the queue before it runs.
        const Step step = std::move(script.front());
        script.pop_front();
        step(controller);
    }
    if (!controller.closed())
        controller.stopAction();
}

ScriptedLoadDiscDialog::Step ScriptedLoadDiscDialog::pressOk() {
    return [](LoadDiscController& controller) {
        controller.confirm();
    };
}

} // namespace drives
