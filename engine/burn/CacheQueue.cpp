/*
 * Passes 64 KiB chunks from the reader to the writer and back. emptyChunk hands one out, push
 * queues it, take and takeSome give it to the writer, and recycle returns it to spare_. The bytes
 * of the first limit + 2 new chunks lie in one anonymous mapping made on the first new chunk; any
 * chunk beyond that owns its bytes. One mutex guards the queue. stop, finish and readerEnded set
 * flags under it and notify, so every wait rechecks its predicate. releaseStorage unmaps the
 * region, so no chunk over it may still be in use.
 */
#include "engine/burn/CacheQueue.h"

#include "base/LargePages.h"

#include <sys/mman.h>

#include <algorithm>

namespace dw {

CacheQueue::~CacheQueue() {
    releaseStorage();
}

std::unique_ptr<Chunk> CacheQueue::emptyChunk() {
    std::lock_guard lock(mutex_);
    // Spares are reused first; only an empty spare list costs a new chunk.
    if (spare_.empty())
        return newChunk();
    std::unique_ptr<Chunk> chunk = std::move(spare_.back());
    spare_.pop_back();
    // A reused chunk starts with no bytes filled.
    chunk->bytes = 0;
    return chunk;
}

// Room for the chunks the queue holds, the one the reader fills and the one the writer writes.
std::unique_ptr<Chunk> CacheQueue::newChunk() {
    if (storage_ == nullptr && storageBytes_ == 0) {
        // With limit 16 this asks for 18 chunks, 1152 KiB, which is then rounded up to whole large
        // pages.
        const std::size_t bytes = (limit_ + 2) * Chunk::kBytes;
        storageBytes_ = base::roundUpToLargePages(bytes);
        void* mapped = ::mmap(nullptr, storageBytes_, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) {
            // A nonzero size with a null region makes the test above fail on later calls. From
            // then on every chunk owns its bytes.
            storageBytes_ = 1; // not tried again
        } else {
            storage_ = static_cast<std::uint8_t*>(mapped);
            base::preferLargePages(storage_, storageBytes_);
        }
    }
    // Chunks carved from the region never give their slice back one by one: storageUsed_ only
    // grows until releaseStorage.
    if (storage_ != nullptr && storageUsed_ + Chunk::kBytes <= storageBytes_) {
        auto chunk = std::make_unique<Chunk>(storage_ + storageUsed_);
        storageUsed_ += Chunk::kBytes;
        return chunk;
    }
    return std::make_unique<Chunk>();
}

void CacheQueue::releaseStorage() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
    waitingCount_ = 0;
    spare_.clear();
    if (storage_ != nullptr)
        ::munmap(storage_, storageBytes_);
    storage_ = nullptr;
    storageBytes_ = 0;
    storageUsed_ = 0;
}

bool CacheQueue::push(std::unique_ptr<Chunk> chunk, std::size_t room) {
    std::unique_lock lock(mutex_);
    // A full queue is the first moment the cache counts as primed. The set-up waiting in
    // waitPrimed is woken before the reader blocks.
    if (waiting_.size() >= room) {
        primedMark_ = true;
        primed_.notify_all();
        room_.wait(lock, [&] { return stopped_ || waiting_.size() < room; });
    }
    // Checked after any wait. A stop drops the chunk with its unique_ptr instead of queueing it.
    if (stopped_)
        return false;
    waiting_.push_back(std::move(chunk));
    waitingCount_ = waiting_.size();
    // The writer is woken only once the count it waits for is reached, not for every chunk.
    const bool wakeTaker = takerWaitsFor_ != 0 && waiting_.size() >= takerWaitsFor_;
    // Woken after the lock is left, the writer does not wait for it again at once.
    lock.unlock();
    if (wakeTaker)
        filled_.notify_one();
    return true;
}

void CacheQueue::finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    primedMark_ = true;
    filled_.notify_all();
    primed_.notify_all();
}

std::unique_ptr<Chunk> CacheQueue::take() {
    std::vector<std::unique_ptr<Chunk>> chunks;
    takeSome(chunks, 1);
    return chunks.empty() ? nullptr : std::move(chunks.front());
}

void CacheQueue::takeSome(std::vector<std::unique_ptr<Chunk>>& chunks, std::size_t most) {
    chunks.clear();
    // The reader queues at least limit - 1 chunks before it waits for room.
    const std::size_t enough =
        std::clamp<std::size_t>(most, 1, std::max<std::size_t>(1, limit_ - 1));
    std::unique_lock lock(mutex_);
    if (!(stopped_ || finished_ || waiting_.size() >= enough)) {
        takerWaitsFor_ = enough;
        filled_.wait(lock, [&] { return stopped_ || finished_ || waiting_.size() >= enough; });
        takerWaitsFor_ = 0;
    }
    // After a stop nothing is handed out; stop has already dropped the waiting chunks.
    if (stopped_)
        return;
    // After finish fewer than `enough` may be taken. An empty result then means the stream has
    // ended.
    while (!waiting_.empty() && chunks.size() < most) {
        chunks.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    waitingCount_ = waiting_.size();
    lock.unlock();
    if (!chunks.empty())
        room_.notify_one();
}

// Every chunk comes back: one that was written once is ready to be written again, where a new
// one costs the system's first write of its memory.
void CacheQueue::recycle(std::unique_ptr<Chunk> chunk) {
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(chunk));
}

void CacheQueue::recycle(std::vector<std::unique_ptr<Chunk>>& chunks) {
    std::lock_guard lock(mutex_);
    for (std::unique_ptr<Chunk>& chunk : chunks)
        spare_.push_back(std::move(chunk));
    chunks.clear();
}

void CacheQueue::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Dropped chunks are destroyed, not recycled into spare_.
    waiting_.clear();
    waitingCount_ = 0;
    room_.notify_all();
    filled_.notify_all();
    primed_.notify_all();
}

void CacheQueue::readerEnded() {
    std::lock_guard lock(mutex_);
    readerEnded_ = true;
    ended_.notify_all();
}

void CacheQueue::waitForReader() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return readerEnded_; });
}

bool CacheQueue::waitPrimed() {
    std::unique_lock lock(mutex_);
    primed_.wait(lock, [&] { return stopped_ || primedMark_; });
    // When a stop and priming both happened, the stop decides the answer.
    return !stopped_;
}

} // namespace dw
