/*
 * Holds one pending engine error and its path under a mutex. Set replaces both, take hands both
 * over and resets them to none, and peek reads only the number.
 */
#include "EngineError.h"

namespace dw {

void EngineError::set(int number, std::string path) {
    std::lock_guard guard(mutex_);
    number_ = number;
    path_ = std::move(path);
}

EngineError::Taken EngineError::take() {
    std::lock_guard guard(mutex_);
    Taken taken{number_, std::move(path_)};
    number_ = engine_error::kNone;
    // Clearing after the move leaves the path empty.
    path_.clear();
    return taken;
}

int EngineError::peek() const {
    std::lock_guard guard(mutex_);
    return number_;
}

void EngineError::clear() {
    std::lock_guard guard(mutex_);
    number_ = engine_error::kNone;
    path_.clear();
}

} // namespace dw
