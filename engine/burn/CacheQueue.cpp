#include "engine/burn/CacheQueue.h"

namespace dw {

std::unique_ptr<Chunk> CacheQueue::emptyChunk() {
    {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            std::unique_ptr<Chunk> chunk = std::move(spare_.back());
            spare_.pop_back();
            chunk->bytes = 0;
            return chunk;
        }
    }
    return std::make_unique<Chunk>();
}

bool CacheQueue::push(std::unique_ptr<Chunk> chunk, std::size_t room) {
    std::unique_lock lock(mutex_);
    if (waiting_.size() >= room) {
        primedMark_ = true;
        primed_.notify_all();
        room_.wait(lock, [&] { return stopped_ || waiting_.size() < room; });
    }
    if (stopped_)
        return false;
    waiting_.push_back(std::move(chunk));
    waitingCount_ = waiting_.size();
    // Woken after the lock is left, the writer does not wait for it again at once.
    lock.unlock();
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
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [&] { return stopped_ || finished_ || !waiting_.empty(); });
    if (stopped_ || waiting_.empty())
        return nullptr;
    std::unique_ptr<Chunk> chunk = std::move(waiting_.front());
    waiting_.pop_front();
    waitingCount_ = waiting_.size();
    lock.unlock();
    room_.notify_one();
    return chunk;
}

// The reader holds at most one chunk, the writer one, the queue `limit`: more spares are never
// needed.
void CacheQueue::recycle(std::unique_ptr<Chunk> chunk) {
    std::lock_guard lock(mutex_);
    if (spare_.size() < 2)
        spare_.push_back(std::move(chunk));
}

void CacheQueue::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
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
    return !stopped_;
}

} // namespace dw
