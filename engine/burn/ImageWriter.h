#pragma once
// The writer thread of a burn: takes the chunks in order, writes them to the target, closes it,
// reports the outcome through the completion callback, and then runs what follows the burn
// (the verification).

#include "engine/include/discwright.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace dw {

class BurnControl;
class CacheQueue;
class ImageTarget;

class ImageWriter {
public:
    struct Completion {
        CompletionCallback done = nullptr;
        std::int32_t userValue = 0;
        std::function<void()> afterwards; // after the callback, on this thread
        // Set once the burn has no work left for the caller to wait for: when the callback is
        // made, or after what follows it.
        std::atomic<bool>* finished = nullptr;
    };

    ImageWriter(ImageTarget& target, CacheQueue& queue, BurnControl& control,
                std::atomic<std::uint32_t>& blocksWritten, std::uint32_t imageSectors,
                Completion completion)
        : target_(target), queue_(queue), control_(control), blocksWritten_(blocksWritten),
          imageSectors_(imageSectors), completion_(std::move(completion)) {}

    void run();

private:
    // Writes chunks until the stream ends or stops; false when the target failed.
    bool writeChunks();

    ImageTarget& target_;
    CacheQueue& queue_;
    BurnControl& control_;
    std::atomic<std::uint32_t>& blocksWritten_;
    std::uint32_t imageSectors_;
    Completion completion_;
};

} // namespace dw
