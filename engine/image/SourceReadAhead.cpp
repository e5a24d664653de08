#include "engine/image/SourceReadAhead.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/HelperThreads.h"
#include "engine/layout/LayoutFile.h"

#include <algorithm>
#include <system_error>

namespace dw {

namespace {

// A batch holds this many files at most, and no more bytes than kBatchBytes unless one file
// alone is larger.
constexpr std::uint32_t kBatchFiles = 16;
constexpr std::size_t kBatchBytes = 512 * 1024;
// Batches read ahead of the reader at most.
constexpr std::uint32_t kSlots = 8;
// Once stopping, the window is opened this far so that no thread waits for room any more.
constexpr std::uint32_t kOpenWindow = UINT32_MAX - kSlots;

// What one file takes in a batch's buffer: a byte more than its size tells where it ends.
std::size_t bufferBytes(const LayoutFile& entry) {
    return static_cast<std::size_t>(entry.size) + 1;
}

} // namespace

SourceReadAhead::SourceReadAhead(SourceFiles& files, const std::list<LayoutFile>& entries)
    : files_(files), entries_(entries) {}

SourceReadAhead::~SourceReadAhead() {
    stop();
}

bool SourceReadAhead::readsAhead(const LayoutFile& entry) {
    return !entry.isDirectory() && !entry.imported && entry.size != 0 &&
           entry.size <= kLargestFile && !entry.sourcePath.empty();
}

// Threads are started with the first file, on the reader's thread: they take its priority.
void SourceReadAhead::start() {
    started_ = true;
    std::size_t batchBytes = 0;
    for (const LayoutFile& entry : entries_) {
        if (!readsAhead(entry))
            continue;
        const auto place = static_cast<std::uint32_t>(order_.size());
        if (batchStarts_.empty() || place - batchStarts_.back() == kBatchFiles ||
            batchBytes + bufferBytes(entry) > kBatchBytes) {
            batchStarts_.push_back(place);
            batchBytes = 0;
        }
        batchBytes += bufferBytes(entry);
        order_.push_back(&entry);
    }
    batchStarts_.push_back(static_cast<std::uint32_t>(order_.size()));
    if (order_.size() < 2)
        return; // nothing to gather
    slots_ = std::make_unique<Slot[]>(kSlots);
    if (batchStarts_.size() < 3)
        return; // one batch: the reader reads it
    const int count = helperThreadCount();
    try {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: the reader then reads the batches itself.
    }
}

// The reader never waits for a batch no thread has begun: it reads that one itself, so that a
// busy machine, which leaves the threads little time, costs it no more than reading alone.
const SourceReadAhead::Outcome* SourceReadAhead::take(const LayoutFile& entry) {
    if (!started_)
        start();
    if (!slots_ || stopping_.load() || holding_ || taken_ >= order_.size() ||
        order_[taken_] != &entry)
        return nullptr; // out of step is never expected; the caller can still read the file
    const std::uint32_t index = taken_++;
    if (index == batchStarts_[batch_ + 1])
        ++batch_;
    if (index == batchStarts_[batch_]) {
        std::uint32_t unclaimed = batch_;
        if (nextUnclaimed_.compare_exchange_strong(unclaimed, batch_ + 1)) {
            if (!ownReader_)
                ownReader_ = files_.batchReader();
            readBatch(batch_, *ownReader_);
        }
    }
    Slot& slot = slots_[batch_ % kSlots];
    while (slot.state.load(std::memory_order_acquire) != SlotState::Ready)
        slot.state.wait(SlotState::Free, std::memory_order_acquire);
    holding_ = true;
    return &slot.reads[index - batchStarts_[batch_]];
}

void SourceReadAhead::release() {
    if (!holding_)
        return;
    holding_ = false;
    if (taken_ != batchStarts_[batch_ + 1])
        return; // more of the batch to come
    slots_[batch_ % kSlots].state.store(SlotState::Free, std::memory_order_relaxed);
    released_.store(batch_ + 1, std::memory_order_release);
    released_.notify_all();
}

void SourceReadAhead::stop() {
    stopping_ = true;
    started_ = true;
    released_.store(kOpenWindow, std::memory_order_release);
    released_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

// Each thread claims the next batch nobody has begun, as long as it lies in the window, and
// ends when every batch is claimed or the reading stops.
void SourceReadAhead::work() {
    const std::unique_ptr<SourceBatchReader> reader = files_.batchReader();
    const auto total = static_cast<std::uint32_t>(batchStarts_.size() - 1);
    for (;;) {
        // The window is read before the stop: a window that stop() opened is then never taken
        // for room, where a batch claimed beyond the real window would share its slot with one
        // another thread may still be reading.
        const std::uint32_t released = released_.load(std::memory_order_acquire);
        std::uint32_t batch = nextUnclaimed_.load();
        if (batch >= total || stopping_.load())
            return;
        if (batch >= released + kSlots) {
            released_.wait(released, std::memory_order_acquire);
            continue;
        }
        if (!nextUnclaimed_.compare_exchange_weak(batch, batch + 1))
            continue;
        readBatch(batch, *reader);
    }
}

// The slot is its claimer's alone until it is marked ready.
void SourceReadAhead::readBatch(std::uint32_t batch, SourceBatchReader& reader) {
    Slot& slot = slots_[batch % kSlots];
    const std::uint32_t first = batchStarts_[batch];
    const std::uint32_t end = batchStarts_[batch + 1];
    std::size_t bytes = 0;
    for (std::uint32_t i = first; i < end; ++i)
        bytes += bufferBytes(*order_[i]);
    if (slot.capacity < bytes) {
        slot.capacity = std::max(bytes, kBatchBytes);
        slot.buffer.reset(new std::uint8_t[slot.capacity]);
    }
    slot.reads.clear();
    std::uint8_t* out = slot.buffer.get();
    for (std::uint32_t i = first; i < end; ++i) {
        const LayoutFile& entry = *order_[i];
        WholeRead read;
        read.path = &entry.sourcePath;
        read.offset =
            entry.partial ? static_cast<std::uint64_t>(entry.startBlock) * bytes::kSectorBytes : 0;
        read.size = static_cast<std::size_t>(entry.size);
        read.out = out;
        out += bufferBytes(entry);
        slot.reads.push_back(read);
    }
    reader.readWhole(slot.reads);
    slot.state.store(SlotState::Ready, std::memory_order_release);
    slot.state.notify_one();
}

} // namespace dw
