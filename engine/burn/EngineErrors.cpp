/*
 * Keeps one pending engine error under a mutex, and each set overwrites the previous one.
 */
#include "engine/burn/EngineErrors.h"

#include <utility>

namespace dw {

void EngineErrors::set(EngineError error, std::string path) {
    set(PendingEngineError{error, std::move(path)});
}

void EngineErrors::set(PendingEngineError error) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(error);
}

PendingEngineError EngineErrors::take() {
    std::lock_guard lock(mutex_);
    // Hands the error back and leaves None with an empty path.
    return std::exchange(pending_, {});
}

} // namespace dw
