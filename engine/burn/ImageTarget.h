#pragma once
// Where a burn's sectors go: an image file, or the disc in the selected recorder.

#include "engine/burn/Chunk.h"
#include "engine/burn/EngineErrors.h"

#include <cstddef>
#include <span>

namespace dw {

class ImageTarget {
public:
    virtual ~ImageTarget() = default;

    // Before the first chunk, on the writer thread. False when the target cannot be written.
    virtual bool begin() = 0;

    // Writes the next chunk. False when it failed for good.
    virtual bool write(Chunk& chunk) = 0;

    // How many chunks writeInOrder() takes at once. One: each written chunk counts at once in
    // the progress (a drive may hold a write back for long).
    virtual std::size_t chunksAtOnce() const { return 1; }

    // Writes the next chunks in order; returns how many were written whole before one failed.
    virtual std::size_t writeInOrder(std::span<Chunk* const> chunks) {
        std::size_t written = 0;
        while (written < chunks.size() && write(*chunks[written]))
            ++written;
        return written;
    }

    // The stream stopped before its end (an abort, an unreadable source): the burn has failed,
    // and the target is closed next.
    virtual void streamStopped() {}

    // After the last chunk, and after a stop or a failure as well. False when closing failed.
    virtual bool close() = 0;

    // The engine error that explains a failed begin, write or close (None when another part
    // keeps the reason, as the device does with its sense code).
    virtual PendingEngineError failure() const = 0;
};

} // namespace dw
