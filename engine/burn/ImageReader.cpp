/*
 * Runs on the reader thread until the source has produced all its sectors. Each pass fills an
 * empty chunk from the source and pushes it onto the queue. A stopped queue ends the loop quietly,
 * a failed fill or an inexact end is reported to the burn control, and only a complete stream
 * finishes the queue.
 */
#include "engine/burn/ImageReader.h"

#include "engine/burn/BurnControl.h"
#include "engine/burn/CacheQueue.h"
#include "engine/burn/ImageSource.h"
#include "engine/burn/ThreadPriority.h"

#include <algorithm>

namespace dw {

void ImageReader::run() {
    ThreadPriority priority(true);
    priority.set(Priority::BelowNormal);
    const std::size_t limit = queue_.limit();
    while (source_.produced() < source_.sectors()) {
        if (queue_.stopped())
            return;
        std::unique_ptr<Chunk> chunk = queue_.emptyChunk();
        const std::uint64_t left = (source_.sectors() - source_.produced()) * 2048;
        // Every chunk holds Chunk::kBytes except the last, which is cut to the sectors left.
        chunk->bytes = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk::kBytes, left));
        if (!source_.fill(chunk->space().first(chunk->bytes))) {
            control_.sourceFailed(source_.failedPath());
            return;
        }
        // While files are read, one chunk of room stays free; the other parts fill the cache.
        const bool readsFiles = source_.readsFiles();
        const std::size_t room = readsFiles ? limit - 1 : limit;
        if (readsFiles)
            followQueue(priority, room);
        if (!queue_.push(std::move(chunk), room))
            return;
    }
    if (!source_.complete()) {
        control_.imageMismatch();
        return;
    }
    queue_.finish();
}

void ImageReader::followQueue(ThreadPriority& priority, std::size_t room) const {
    const std::size_t waiting = queue_.waiting();
    const std::size_t limit = queue_.limit();
    // Example: with a limit of 16 and room 15, 3 chunks waiting runs at Highest, 6 at Normal, 10
    // at Lowest and 15 at Idle.
    if (waiting >= room)
        priority.set(Priority::Idle);
    else if (waiting < limit / 4)
        priority.set(Priority::Highest);
    else if (waiting < limit / 2)
        priority.set(Priority::Normal);
    else
        priority.set(Priority::Lowest);
}

} // namespace dw
