#pragma once
// The engine object: the image engine and the device object, one per process. Every export
// works on it.

#include "engine/device/DriveDevice.h"
#include "engine/object/EngineEnvironment.h"
#include "engine/object/ImageEngine.h"

#include <cstdint>

namespace dw {

class Engine {
public:
    // Creates the image engine, then the device object, then attaches the device to the image
    // engine: device defaults, an empty layout, the recorders listed, the cache at its default.
    explicit Engine(EngineEnvironment environment = EngineEnvironment::ofProcess());
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Stops and joins every engine thread before anything is freed; then the device object goes,
    // then the image engine.
    virtual ~Engine();

    ImageEngine& image() { return image_; }
    DriveDevice& device() { return device_; }

    // The erase state while an erase runs, else the image engine's state.
    std::int32_t state() const;

    // Whether a burn, an image build, an erase or the verification after a burn runs: what
    // it uses (the layout, the plan, the device table and the selected device) must not
    // change meanwhile.
    bool operationRuns() { return !image_.readyForOperation(); }

    // The pending error: the engine's own first, else the device's; taken and cleared.
    std::int32_t takeErrorNumber();
    // Takes the pending error as takeErrorNumber() does and returns its message, kept in the
    // device object until the next call.
    const char* takeErrorString();

private:
    // Declared in this order: created in it, and the device object is destroyed first.
    ImageEngine image_;
    DriveDevice device_;
};

} // namespace dw
