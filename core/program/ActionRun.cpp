#include "core/program/ActionRun.h"

#include <mutex>
#include <stdexcept>

namespace core {

namespace {

constexpr std::uint32_t kDone = 0x10000;

std::uint32_t packed(bool done, std::int16_t code) {
    return (done ? kDone : 0) | static_cast<std::uint16_t>(code);
}

std::mutex g_currentMutex;
ActionRun* g_current = nullptr; // guarded by g_currentMutex
std::atomic<std::int32_t> g_lastToken{0};

std::int32_t nextToken() {
    std::int32_t token = 0;
    while (token == 0) // 0 stands for "no user value"; skipped when the count wraps
        token = g_lastToken.fetch_add(1, std::memory_order_relaxed) + 1;
    return token;
}

} // namespace

ActionRun::ActionRun(EventLog& report) : report(report), token_(nextToken()) {}

void ActionRun::startStep() {
    step_.store(packed(false, 0), std::memory_order_release);
}

void ActionRun::finishStep(std::int16_t failed) {
    step_.store(packed(true, failed), std::memory_order_release);
}

void ActionRun::setAborted(std::int16_t code) {
    std::uint32_t seen = step_.load(std::memory_order_acquire);
    while (!step_.compare_exchange_weak(seen, packed((seen & kDone) != 0, code),
                                        std::memory_order_acq_rel, std::memory_order_acquire)) {
    }
}

ActionRun::Step ActionRun::step() const {
    const std::uint32_t word = step_.load(std::memory_order_acquire);
    return {(word & kDone) != 0, static_cast<std::int16_t>(word & 0xFFFF)};
}

std::optional<std::int16_t> ActionRun::stepResult() const {
    const Step now = step();
    if (!now.done)
        return std::nullopt;
    return now.aborted;
}

RunningAction::RunningAction(ActionRun& run) : run_(run) {
    const std::lock_guard lock(g_currentMutex);
    if (g_current != nullptr)
        throw std::logic_error("another action's run is current");
    g_current = &run;
}

RunningAction::~RunningAction() {
    const std::lock_guard lock(g_currentMutex);
    if (g_current == &run_)
        g_current = nullptr;
}

ActionRun* RunningAction::current() {
    const std::lock_guard lock(g_currentMutex);
    return g_current;
}

void RunningAction::requestStop() {
    if (ActionRun* run = current())
        run->requestStop();
}

namespace {

// Held while the callback writes, so the run cannot end under it.
template <typename Write>
void intoRunOf(std::int32_t userData, Write write) {
    const std::lock_guard lock(g_currentMutex);
    if (g_current != nullptr && (userData == 0 || userData == g_current->token()))
        write(*g_current);
}

} // namespace

void RunningAction::finishStep(std::int32_t userData, std::int16_t failed) {
    intoRunOf(userData, [failed](ActionRun& run) { run.finishStep(failed); });
}

void RunningAction::countFileError(std::int32_t userData) {
    intoRunOf(userData, [](ActionRun& run) { run.countFileError(); });
}

} // namespace core
