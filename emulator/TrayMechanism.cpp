/*
 * Moves discs in and out through the DriveState and the optional MediumState it holds by
 * reference, so command handlers see each change at once. Every change of the loaded disc resets
 * the simulated test-write run, so a test write cannot carry over to another disc.
 */
#include "TrayMechanism.h"

namespace emu {

void TrayMechanism::open() {
    if (state_.trayOpen)
        return;
    state_.trayOpen = true;
    // Opening ends any simulated run even when the disc stays in the tray.
    state_.simulatedRun.reset();
    // The ejected counter numbers the saved files, so the first disc put out becomes out-1.
    if (medium_ && !state_.queue.empty()) {
        ++state_.ejectedCount;
        folder_.removeMedium(folder_.file("out-" + std::to_string(state_.ejectedCount)));
        medium_.reset();
    }
}

void TrayMechanism::close() {
    if (!state_.trayOpen)
        return;
    state_.trayOpen = false;
    // A disc still in the tray comes back instead of the next queued one. Unit attention is raised
    // whenever a disc ends up loaded, even the same disc.
    if (!medium_ && !state_.queue.empty()) {
        const MediumSource next = state_.queue.front();
        state_.queue.erase(state_.queue.begin());
        medium_ = folder_.createMedium(next);
    }
    if (medium_)
        state_.unitAttention = true;
}

void TrayMechanism::insert(const MediumSource& source) {
    // Drops any loaded disc without moving it and raises unit attention; when the tray is empty it
    // does nothing.
    remove(std::nullopt);
    state_.simulatedRun.reset();
    medium_ = folder_.createMedium(source);
    state_.trayOpen = false;
    state_.unitAttention = true;
}

void TrayMechanism::insert(const MediumState& state,
                           const std::optional<std::filesystem::path>& imageFile) {
    remove(std::nullopt);
    state_.simulatedRun.reset();
    // Unlike the other overload, the loaded state is copied from the argument rather than taken
    // from what the folder returns.
    folder_.createMedium(state, imageFile);
    medium_ = state;
    state_.trayOpen = false;
    state_.unitAttention = true;
}

bool TrayMechanism::remove(const std::optional<std::filesystem::path>& prefix) {
    if (!medium_)
        return false;
    folder_.removeMedium(prefix);
    medium_.reset();
    state_.simulatedRun.reset();
    state_.unitAttention = true;
    return true;
}

} // namespace emu
