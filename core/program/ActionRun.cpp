/*
 * Implements the per-action run record and the process-wide pointer to the current run. Step state
 * lives in one atomic word, so engine threads and waiters never see a torn done and end pair.
 * Tokens tell one run's callbacks from another's. A RunningAction registers its run under a mutex,
 * and the static callback entry points write only while that mutex is held and the run they name
 * is current.
 */
#include "core/program/ActionRun.h"

#include <mutex>
#include <stdexcept>

namespace core {

namespace {

// Bit 16 marks done and the StepEnd sits in the low bits: done with ProgramFailed packs to
// 0x10002.
constexpr std::uint32_t kDone = 0x10000;

std::uint32_t packed(bool done, StepEnd end) {
    return (done ? kDone : 0) | static_cast<std::uint32_t>(end);
}

std::mutex currentRunMutex;
ActionRun* currentRun = nullptr; // guarded by currentRunMutex
std::atomic<std::int32_t> lastToken{0};

std::int32_t nextToken() {
    std::int32_t token = 0;
    // One counter serves every run, so tokens differ between runs until the count wraps.
    while (token == 0) // 0 stands for "no user value"; skipped when the count wraps
        token = lastToken.fetch_add(1, std::memory_order_relaxed) + 1;
    return token;
}

} // namespace

ActionRun::ActionRun(EventLog& report) : report(report), token_(nextToken()) {}

void ActionRun::startStep() {
    step_.store(packed(false, StepEnd::Succeeded), std::memory_order_release);
}

void ActionRun::finishStep(StepEnd end) {
    step_.store(packed(true, end), std::memory_order_release);
}

void ActionRun::setStepEnd(StepEnd end) {
    std::uint32_t seen = step_.load(std::memory_order_acquire);
    // Retries until the end is replaced with the done bit kept, even when finishStep lands between
    // the load and the exchange.
    while (!step_.compare_exchange_weak(seen, packed((seen & kDone) != 0, end),
                                        std::memory_order_acq_rel, std::memory_order_acquire)) {
    }
}

ActionRun::Step ActionRun::step() const {
    const std::uint32_t word = step_.load(std::memory_order_acquire);
    return {(word & kDone) != 0, static_cast<StepEnd>(word & 0xFFFF)};
}

std::optional<StepEnd> ActionRun::stepResult() const {
    const Step now = step();
    if (!now.done)
        return std::nullopt;
    return now.end;
}

RunningAction::RunningAction(ActionRun& run) : run_(run) {
    const std::lock_guard lock(currentRunMutex);
    if (currentRun != nullptr)
        throw std::logic_error("another action's run is current");
    currentRun = &run;
}

RunningAction::~RunningAction() {
    const std::lock_guard lock(currentRunMutex);
    // Clears the pointer only while it still names this run.
    if (currentRun == &run_)
        currentRun = nullptr;
}

ActionRun* RunningAction::current() {
    const std::lock_guard lock(currentRunMutex);
    return currentRun;
}

void RunningAction::requestStop() {
    if (ActionRun* run = current())
        run->requestStop();
}

namespace {

// Held while the callback writes, so the run cannot end under it.
template <typename Write>
void intoRunOf(std::int32_t userData, Write write) {
    const std::lock_guard lock(currentRunMutex);
    if (currentRun != nullptr && (userData == 0 || userData == currentRun->token()))
        write(*currentRun);
}

} // namespace

void RunningAction::finishStep(std::int32_t userData, StepEnd end) {
    intoRunOf(userData, [end](ActionRun& run) { run.finishStep(end); });
}

void RunningAction::countFileError(std::int32_t userData) {
    intoRunOf(userData, [](ActionRun& run) { run.countFileError(); });
}

} // namespace core
