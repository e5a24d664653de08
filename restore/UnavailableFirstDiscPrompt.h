#pragma once
// The first-disc prompt until the load-disc dialog comes: it says that the dialog is not
// available yet and answers as the dialog's Cancel does, so only the index of a disc already
// in a drive is read.

#include "restore/FirstDiscPrompt.h"

namespace core {
class AppState;
class MessagePrompt;
} // namespace core

namespace restore {

class UnavailableFirstDiscPrompt final : public FirstDiscPrompt {
public:
    UnavailableFirstDiscPrompt(core::AppState& state, core::MessagePrompt& prompt)
        : state_(state), prompt_(prompt) {}

    void promptFirstDisc() override;

private:
    core::AppState& state_;
    core::MessagePrompt& prompt_;
};

} // namespace restore
