#include "drives/EngineCallbacks.h"

#include "core/AppState.h"

#include <atomic>

namespace drives {

namespace {

std::atomic<core::AppState*> g_target{nullptr};

} // namespace

void OnEngineDone(std::int32_t failed, std::int32_t) {
    if (core::AppState* state = g_target.load(std::memory_order_acquire))
        state->finishStep(static_cast<std::int16_t>(failed & 0xFFFF));
}

void OnEngineFileError(std::int32_t, std::int32_t) {
    if (core::AppState* state = g_target.load(std::memory_order_acquire))
        state->FileErrorCount.fetch_add(1, std::memory_order_relaxed);
}

EngineCallbackTarget::EngineCallbackTarget(core::AppState& state)
    : state_(state), previous_(g_target.exchange(&state, std::memory_order_acq_rel)) {}

EngineCallbackTarget::~EngineCallbackTarget() {
    core::AppState* expected = &state_;
    g_target.compare_exchange_strong(expected, previous_, std::memory_order_acq_rel);
}

} // namespace drives
