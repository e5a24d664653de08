#pragma once
// The disc prompt of the programs: each request opens a new load-disc dialog over a new
// controller. The windows show it; tests answer it with a scripted user.

#include "drives/DiscPrompt.h"
#include "drives/LoadDiscController.h"

namespace core {
struct UiGate;
}

namespace drives {

// Runs one load-disc dialog modally until its controller has closed it; the dialog runs the
// controller's first activation once it shows.
class LoadDiscDialogRunner {
public:
    virtual ~LoadDiscDialogRunner() = default;
    virtual void runLoadDiscDialog(LoadDiscController& controller) = 0;
};

class LoadDiscPrompt final : public DiscPrompt {
public:
    // gate: modalDialogOpen is held while the dialog is up.
    LoadDiscPrompt(const LoadDiscServices& services, core::UiGate& gate,
                   LoadDiscDialogRunner& dialog)
        : services_(services), gate_(gate), dialog_(dialog) {}

    LoadDiscAnswer promptLoadDisc(const LoadDiscRequest& request) override;

private:
    LoadDiscServices services_;
    core::UiGate& gate_;
    LoadDiscDialogRunner& dialog_;
};

} // namespace drives
