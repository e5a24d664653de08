#include "engine/burn/ImageWriter.h"

#include "engine/burn/BurnControl.h"
#include "engine/burn/CacheQueue.h"
#include "engine/burn/ImageTarget.h"
#include "engine/burn/ThreadPriority.h"

#include <algorithm>
#include <vector>

namespace dw {

void ImageWriter::run() {
    ThreadPriority(false).set(Priority::BelowNormal);
    blocksWritten_ = 0;
    const bool written = writeChunks();
    // A stream that stopped early leaves the image short, whatever stopped it; the count is
    // compared before it is set to the image size.
    const bool shortStream = written && blocksWritten_ < imageSectors_;
    if (written) {
        if (shortStream)
            control_.incomplete();
        control_.dataDone();
        blocksWritten_ = imageSectors_;
    } else {
        control_.targetFailed(target_.failure());
    }
    if (written && (shortStream || control_.stopped()))
        target_.streamStopped();
    // The target is closed after a stop or a failure as well.
    if (!target_.close() && written)
        control_.targetFailed(target_.failure());
    // After a stop the reader may still be inside a source file: once the completion is made
    // the caller may free the layout it reads, so the reader ends first (at its next piece).
    queue_.waitForReader();
    queue_.releaseStorage();
    const bool failed = control_.finish();
    auto finished = [&] {
        if (completion_.finished != nullptr)
            *completion_.finished = true;
    };
    if (!completion_.afterwards)
        finished();
    if (completion_.done != nullptr)
        completion_.done(failed ? 1 : 0, completion_.userValue);
    if (completion_.afterwards) {
        completion_.afterwards();
        finished();
    }
}

// What waits in the queue is written together, as many chunks as the target takes at once.
bool ImageWriter::writeChunks() {
    if (!target_.begin())
        return false;
    const std::size_t most = std::max<std::size_t>(1, target_.chunksAtOnce());
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<Chunk*> order;
    for (;;) {
        queue_.takeSome(chunks, most);
        if (chunks.empty())
            return true;
        order.clear();
        for (const std::unique_ptr<Chunk>& chunk : chunks)
            order.push_back(chunk.get());
        const std::size_t written = target_.writeInOrder(order);
        std::uint32_t blocks = 0;
        for (std::size_t i = 0; i < written; ++i)
            blocks += static_cast<std::uint32_t>(chunks[i]->bytes / 2048);
        blocksWritten_ += blocks;
        if (written < chunks.size())
            return false;
        queue_.recycle(chunks);
    }
}

} // namespace dw
