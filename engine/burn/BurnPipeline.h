#pragma once
// One burn or image build at a time: the cache queue, the reader thread that fills it from a
// source and the writer thread that empties it into a target. A burn to a disc differs from an
// image build only in its target, a burn of an image file only in its source.

#include "engine/burn/BurnControl.h"
#include "engine/burn/CacheQueue.h"
#include "engine/burn/ImageSource.h"
#include "engine/burn/ImageTarget.h"
#include "engine/burn/OwnThread.h"
#include "engine/include/discwright.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace dw {

class BurnPipeline {
public:
    struct Job {
        std::unique_ptr<ImageSource> source;
        std::unique_ptr<ImageTarget> target;
        CompletionCallback done = nullptr;
        std::int32_t userValue = 0;
        std::int32_t cacheSize = 0;       // bytes; a multiple of 64 KiB is used
        std::function<void()> afterwards; // on the writer thread after the callback
    };

    BurnPipeline(std::atomic<EngineState>& state, EngineErrors& errors);
    ~BurnPipeline();
    BurnPipeline(const BurnPipeline&) = delete;
    BurnPipeline& operator=(const BurnPipeline&) = delete;

    // Waits for the previous burn's threads, starts the reader and waits until it has filled
    // the cache or read the whole image; then starts the writer and returns true. False when
    // the reader failed first: no writer runs and no callback follows.
    bool start(Job job);

    // do_AbortBurn; returns whether it stopped a burn.
    bool abort() { return control_.abort(); }

    // Stops a running burn (its completion still reports the failure) and joins its threads.
    void stopAndJoin();

    // Waits until the threads of the previous burn have ended.
    void waitForThreads() { join(); }

    // Whether a burn still has work to do: until its completion callback is made, or until
    // what follows it (the verification) has ended; and always on the burn's own threads.
    // Its threads may still be there when it has no work left.
    bool busy() const;
    // Joins the threads of a burn that has finished its work; false while one is busy.
    bool reap();
    std::uint32_t blocksWritten() const { return blocksWritten_.load(); }
    // Bytes waiting in the cache queue, at most the cache size.
    std::int32_t cachePosition() const;

private:
    void join();
    bool onOwnThread() const;

    std::atomic<EngineState>& state_;
    BurnControl control_;
    std::unique_ptr<CacheQueue> queue_;
    std::unique_ptr<ImageSource> source_;
    std::unique_ptr<ImageTarget> target_;
    std::int32_t cacheSize_ = 0;
    std::atomic<std::uint32_t> blocksWritten_{0};
    std::atomic<bool> finished_{true};
    OwnThread reader_;
    OwnThread writer_;
};

} // namespace dw
