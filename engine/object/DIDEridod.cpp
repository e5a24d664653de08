#include "engine/object/DIDEridod.h"

#include "engine/object/EngineErrorText.h"

namespace dw {

DIDEridod::DIDEridod() {
    device_.setDefaults();
    image_.clearLayout(false);
    device_.enumerateDrives(false, nullptr);
    image_.setCacheSize(ImageEngine::kDefaultCacheSize);
}

DIDEridod::~DIDEridod() {
    image_.stopThreads();
    device_.stopThreads();
}

std::int32_t DIDEridod::state() const {
    const int erase = device_.eraseState();
    return erase != 0 ? erase : static_cast<std::int32_t>(image_.state());
}

std::int32_t DIDEridod::takeErrorNumber() {
    const PendingEngineError own = image_.takeEngineError();
    if (own.error != EngineError::None)
        return static_cast<std::int32_t>(own.error);
    return device_.takeDeviceError();
}

const char* DIDEridod::takeErrorString() {
    const PendingEngineError own = image_.takeEngineError();
    if (own.error != EngineError::None)
        return device_.keepErrorText(engineErrorText(static_cast<int>(own.error), own.path));
    return device_.keepErrorText(engineErrorText(device_.takeDeviceError(), {}));
}

// Reading a session needs a drive; with none nothing is imported, and the session asked for
// (or the last one the disc reports) is still returned.
std::int32_t DIDEridod::importSession(std::int32_t session, std::u16string_view /*layoutDir*/) {
    return session != 0 ? session : device_.sessionsOnDisc();
}

} // namespace dw
