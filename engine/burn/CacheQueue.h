#pragma once
// The bounded queue of chunks between the reader and the writer of one burn. The reader waits
// while the queue is full, the writer while it is empty, the set-up until the reader has filled
// it once (or reached the end); a stop wakes them all and drops what waits.

#include "engine/burn/Chunk.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace dw {

class CacheQueue {
public:
    // `limit`: the chunks the cache holds (cache size div 64 KiB).
    explicit CacheQueue(std::size_t limit) : limit_(limit) {}
    ~CacheQueue();
    CacheQueue(const CacheQueue&) = delete;
    CacheQueue& operator=(const CacheQueue&) = delete;

    std::size_t limit() const { return limit_; }

    // A chunk to fill: a recycled one, or a new one.
    std::unique_ptr<Chunk> emptyChunk();

    // Queues `chunk`, first waiting while `room` or more chunks wait (the queue then counts as
    // primed). False when the burn was stopped.
    bool push(std::unique_ptr<Chunk> chunk, std::size_t room);

    // The reader has queued its last chunk; the queue counts as primed.
    void finish();

    // The next chunk; waits while none waits. Null at the end of the stream or after a stop.
    std::unique_ptr<Chunk> take();

    // As take(), the next chunks up to `most` of those waiting into `chunks` (emptied first);
    // none at the end of the stream or after a stop. It waits until `most` chunks wait, or as
    // many as the reader queues before it waits for room, or the stream has ended: a writer
    // that takes several at once is woken once for them, not once for every chunk.
    void takeSome(std::vector<std::unique_ptr<Chunk>>& chunks, std::size_t most);

    // Gives a written chunk back for reuse.
    void recycle(std::unique_ptr<Chunk> chunk);
    // Gives written chunks back for reuse; `chunks` is left empty.
    void recycle(std::vector<std::unique_ptr<Chunk>>& chunks);

    // The stream has ended and the reader with it: the chunks' storage goes back to the system.
    void releaseStorage();

    // Stops the burn: drops the waiting chunks and wakes every waiting thread.
    void stop();
    bool stopped() const { return stopped_.load(); }

    // Waits until the reader has filled the queue or reached the end; false when the burn was
    // stopped first.
    bool waitPrimed();

    // The reader thread has left its source for good (at the end, a failure or a stop).
    void readerEnded();
    // Waits until the reader has ended: what it reads stays in use until then.
    void waitForReader();

    // Chunks waiting now (read without the lock, for progress).
    std::size_t waiting() const { return waitingCount_.load(); }

private:
    // A chunk over the next unused part of the storage, or over bytes of its own when that is
    // used up; called with the lock held.
    std::unique_ptr<Chunk> newChunk();

    const std::size_t limit_;
    // The chunks' bytes, mapped when the first chunk is needed: one region with large pages,
    // which the system makes ready at half the cost of small ones.
    std::uint8_t* storage_ = nullptr;
    std::size_t storageBytes_ = 0;
    std::size_t storageUsed_ = 0;
    std::mutex mutex_;
    std::condition_variable room_;   // the reader waits here
    std::condition_variable filled_; // the writer waits here
    std::condition_variable primed_; // the set-up waits here
    std::condition_variable ended_;  // the writer waits here for the reader's end
    std::deque<std::unique_ptr<Chunk>> waiting_;
    std::vector<std::unique_ptr<Chunk>> spare_;
    bool finished_ = false;
    bool primedMark_ = false;
    bool readerEnded_ = false;
    // The chunks the waiting writer waits for; 0 while it does not wait.
    std::size_t takerWaitsFor_ = 0;
    std::atomic<bool> stopped_{false};
    std::atomic<std::size_t> waitingCount_{0};
};

} // namespace dw
