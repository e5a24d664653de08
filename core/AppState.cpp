/*
 * The failure code is stored before the done flag with release ordering, so a reader that sees the
 * flag also sees the code.
 */
#include "AppState.h"

namespace core {

void AppState::finishStep(std::int16_t failed) {
    ActionAborted.store(failed, std::memory_order_release);
    OperationDone.store(true, std::memory_order_release);
}

std::optional<std::int16_t> AppState::stepResult() const {
    if (!OperationDone.load(std::memory_order_acquire))
        return std::nullopt;
    return ActionAborted.load(std::memory_order_acquire);
}

} // namespace core
