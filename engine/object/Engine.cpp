/*
 * Builds the engine object from an environment: the image engine gets the source-file access and
 * the device object gets its environment. Both share error reporting, with the image engine's own
 * error taking precedence.
 */
#include "engine/object/Engine.h"

#include "engine/object/EngineErrorText.h"

namespace dw {

Engine::Engine(EngineEnvironment environment)
    : image_(std::move(environment.sourceFiles)), device_(std::move(environment.device)) {
    // Attaching happens only after both members exist, since they are constructed in declaration
    // order.
    image_.attach(device_);
}

Engine::~Engine() {
    // Threads stop here, before the members are destroyed.
    image_.stopThreads();
}

std::int32_t Engine::state() const {
    const int erase = image_.eraseState();
    return erase != 0 ? erase : static_cast<std::int32_t>(image_.state());
}

std::int32_t Engine::takeErrorNumber() {
    const PendingEngineError own = image_.takeEngineError();
    if (own.error != EngineError::None)
        return static_cast<std::int32_t>(own.error);
    return device_.takeDeviceError();
}

const char* Engine::takeErrorString() {
    const PendingEngineError own = image_.takeEngineError();
    if (own.error != EngineError::None)
        return device_.keepErrorMessage(engineErrorText(static_cast<int>(own.error), own.path));
    // With no engine error pending, the device's error number is turned into text without a path.
    return device_.keepErrorMessage(engineErrorText(device_.takeDeviceError(), {}));
}

} // namespace dw
