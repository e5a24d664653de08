#pragma once
// "Let pending window events through": long work runs inside an event handler and
// hands control to the event loop between its steps, so Stop buttons, timers and
// engine completion flags are seen.

#include <chrono>

namespace core {

class EventPump {
public:
    virtual ~EventPump() = default;

    // One pass over the pending events.
    virtual void processEvents() = 0;

    // Runs the event loop for about the given time: the wait of a polling loop
    // between two looks at its flag. Never a busy spin.
    virtual void waitFor(std::chrono::milliseconds slice) = 0;
};

} // namespace core
