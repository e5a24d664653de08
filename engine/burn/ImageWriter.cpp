#include "engine/burn/ImageWriter.h"

#include "engine/burn/BurnControl.h"
#include "engine/burn/CacheQueue.h"
#include "engine/burn/ImageTarget.h"
#include "engine/burn/ThreadPriority.h"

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

bool ImageWriter::writeChunks() {
    if (!target_.begin())
        return false;
    while (std::unique_ptr<Chunk> chunk = queue_.take()) {
        if (!target_.write(*chunk))
            return false;
        blocksWritten_ += static_cast<std::uint32_t>(chunk->bytes / 2048);
        queue_.recycle(std::move(chunk));
    }
    return true;
}

} // namespace dw
