#pragma once
// The engine object: the image engine and the device object, one per process. Every export
// works on it.

#include "engine/object/ImageEngine.h"
#include "engine/object/NoRecorderDevice.h"

#include <cstdint>
#include <string_view>

namespace dw {

class DIDEridod {
public:
    // Creates the image engine and the device object, then attaches them: device defaults,
    // an empty layout, the recorders listed, the cache at its default size.
    DIDEridod();
    DIDEridod(const DIDEridod&) = delete;
    DIDEridod& operator=(const DIDEridod&) = delete;
    // Stops and joins every engine thread before anything is freed; then the device object goes,
    // then the image engine.
    virtual ~DIDEridod();

    ImageEngine& image() { return image_; }
    NoRecorderDevice& device() { return device_; }

    // The erase state while an erase runs, else the image engine's state.
    std::int32_t state() const;

    // The pending error: the engine's own first, else the device's; taken and cleared.
    std::int32_t takeErrorNumber();
    // Takes the pending error as takeErrorNumber() does and returns its message.
    const char* takeErrorString();

    // Imports the tree of an earlier session; returns the session number used.
    std::int32_t importSession(std::int32_t session, std::u16string_view layoutDir);

private:
    // Declared in this order so that the device object is destroyed first.
    ImageEngine image_;
    NoRecorderDevice device_;
};

} // namespace dw
