#include "drives/Recorders.h"

#include "drives/Engine.h"

namespace drives {

namespace {

constexpr std::int32_t kEngineCacheBytes = 64 * 1024 * 1024;

} // namespace

int Recorders::initializeEngine() {
    if (program_ == core::Program::RestoreKit)
        return 1;
    // "1" names no ASPI library: without a drive of its own transport the engine finds none.
    const std::int32_t result = engine_.initializeAspi(0, "1");
    if (result != 0)
        engine_.setCacheSize(kEngineCacheBytes);
    return result;
}

core::RecorderSet Recorders::enumerateRecorders() {
    return drives::enumerateRecorders(engine_, mountIds_());
}

} // namespace drives
