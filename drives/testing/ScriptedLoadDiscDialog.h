#pragma once
// The load-disc dialog for tests: each prompt runs its first activation, keeps what it
// showed, and then the next step of the script acts as the user (loads emulated discs, ticks,
// presses OK or Stop). A prompt that the step leaves open is cancelled with Stop, and so is
// every prompt after the script has run out.

#include "drives/LoadDiscPrompt.h"

#include <deque>
#include <functional>
#include <vector>

namespace drives {

class ScriptedLoadDiscDialog final : public LoadDiscDialogRunner {
public:
    using Step = std::function<void(LoadDiscController&)>;

    void runLoadDiscDialog(LoadDiscController& controller) override;

    std::deque<Step> script;
    // What each prompt showed once its first activation had run, and how many trays its
    // automatic eject was to open.
    std::vector<LoadDiscForm> shown;
    std::vector<int> ejectCounts;

    // A step that presses OK.
    static Step pressOk();
};

} // namespace drives
