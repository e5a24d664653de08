#pragma once
// The load-disc prompt as the index reading asks for the first backup disc: "Please load the
// first backup disc (Backup #1) into drive, then press [OK] button to read backup index.".

namespace restore {

class FirstDiscPrompt {
public:
    virtual ~FirstDiscPrompt() = default;

    // PromptLoadDisc(0) with the read-index kind (DialogMode 3, set by the caller) as the
    // first prompt of an action. The user's Cancel sets StopRequested.
    virtual void promptFirstDisc() = 0;
};

} // namespace restore
