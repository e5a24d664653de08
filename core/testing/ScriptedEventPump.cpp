/*
 * Every pump call counts one pass and runs the test's hook; waitFor first adds its slice to the
 * waited total and to the fake clock.
 */
#include "ScriptedEventPump.h"

#include "core/testing/FakeClock.h"

namespace core {

void ScriptedEventPump::pass() {
    ++passes_;
    if (onPass)
        onPass(passes_);
}

void ScriptedEventPump::processEvents() {
    pass();
}

void ScriptedEventPump::waitFor(std::chrono::milliseconds slice) {
    waited_ += slice;
    if (clock_)
        clock_->advance(slice);
    pass();
}

} // namespace core
