#pragma once
// An event pump for tests: counts the passes, advances a fake clock by each wait,
// and runs a hook on every pass, which stands for whatever the user does meanwhile
// (a Stop click on the third pass, an engine callback arriving).

#include "core/system/EventPump.h"

#include <functional>

namespace core {

class FakeClock;

class ScriptedEventPump final : public EventPump {
public:
    explicit ScriptedEventPump(FakeClock* clock = nullptr) : clock_(clock) {}

    void processEvents() override;
    void waitFor(std::chrono::milliseconds slice) override;

    int passes() const { return passes_; }
    std::chrono::milliseconds waited() const { return waited_; }

    // Called with the 1-based number of each pass.
    std::function<void(int pass)> onPass;

private:
    void pass();

    FakeClock* clock_;
    int passes_ = 0;
    std::chrono::milliseconds waited_{0};
};

} // namespace core
