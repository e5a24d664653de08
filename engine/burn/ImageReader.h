#pragma once
// The reader thread of a burn: produces the image into 64 KiB chunks and queues them, waiting
// while the cache is full. Source files are read with a priority that follows the queue: high
// while it runs low, idle while it is full.

#include <cstddef>

namespace dw {

class BurnControl;
class CacheQueue;
class ImageSource;
class ThreadPriority;

class ImageReader {
public:
    ImageReader(ImageSource& source, CacheQueue& queue, BurnControl& control)
        : source_(source), queue_(queue), control_(control) {}

    void run();

private:
    void followQueue(ThreadPriority& priority, std::size_t room) const;

    ImageSource& source_;
    CacheQueue& queue_;
    BurnControl& control_;
};

} // namespace dw
