#include "engine/image/SourceReadAhead.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/HelperThreads.h"
#include "engine/layout/LayoutFile.h"

#include <algorithm>
#include <system_error>

namespace dw {

namespace {

// Entries read ahead of the reader at most.
constexpr std::uint32_t kSlots = 64;
// Once stopping, the window is opened this far so that no thread waits for room any more.
constexpr std::uint32_t kOpenWindow = UINT32_MAX - kSlots;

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
    for (const LayoutFile& entry : entries_)
        if (readsAhead(entry))
            order_.push_back(&entry);
    if (order_.size() < 2)
        return; // nothing to overlap
    slots_ = std::make_unique<Slot[]>(kSlots);
    const int count = helperThreadCount();
    try {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: the reader then reads the files itself.
    }
}

// The reader never waits for a file no thread has begun: it reads that one itself, so that a
// busy machine, which leaves the threads little time, costs it no more than reading alone.
const SourceReadAhead::Outcome* SourceReadAhead::take(const LayoutFile& entry) {
    if (!started_)
        start();
    if (threads_.empty() || stopping_.load() || holding_ || taken_ >= order_.size() ||
        order_[taken_] != &entry)
        return nullptr; // out of step is never expected; the caller can still read the file
    const std::uint32_t index = taken_++;
    std::uint32_t unclaimed = index;
    if (nextUnclaimed_.compare_exchange_strong(unclaimed, index + 1)) {
        released_.store(index + 1, std::memory_order_release);
        released_.notify_all();
        return nullptr;
    }
    Slot& slot = slots_[index % kSlots];
    while (slot.state.load(std::memory_order_acquire) != SlotState::Ready)
        slot.state.wait(SlotState::Free, std::memory_order_acquire);
    holding_ = true;
    return &slot.outcome;
}

void SourceReadAhead::release() {
    if (!holding_)
        return;
    holding_ = false;
    slots_[(taken_ - 1) % kSlots].state.store(SlotState::Free, std::memory_order_relaxed);
    released_.store(taken_, std::memory_order_release);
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

// Each thread claims the next entry nobody has begun, as long as it lies in the window, and
// ends when every entry is claimed or the reading stops.
void SourceReadAhead::work() {
    const auto total = static_cast<std::uint32_t>(order_.size());
    for (;;) {
        std::uint32_t index = nextUnclaimed_.load();
        if (index >= total || stopping_.load())
            return;
        const std::uint32_t released = released_.load(std::memory_order_acquire);
        if (index >= released + kSlots) {
            released_.wait(released, std::memory_order_acquire);
            continue;
        }
        if (!nextUnclaimed_.compare_exchange_weak(index, index + 1))
            continue;
        Slot& slot = slots_[index % kSlots];
        readInto(slot, *order_[index]);
        slot.state.store(SlotState::Ready, std::memory_order_release);
        slot.state.notify_one();
    }
}

// The slot is this thread's alone until it is marked ready.
void SourceReadAhead::readInto(Slot& slot, const LayoutFile& entry) {
    const auto size = static_cast<std::size_t>(entry.size);
    if (slot.capacity < size) {
        slot.capacity = std::max<std::size_t>(size, 64 * 1024);
        slot.buffer.reset(new std::uint8_t[slot.capacity]);
    }
    Outcome outcome;
    outcome.data = slot.buffer.get();
    int openError = 0;
    std::unique_ptr<SourceFile> file = files_.open(entry.sourcePath, openError);
    if (!file) {
        outcome.opened = false;
        outcome.openError = openError;
    } else {
        const std::uint64_t offset =
            entry.partial ? static_cast<std::uint64_t>(entry.startBlock) * bytes::kSectorBytes : 0;
        const SourceFile::ReadResult result = file->read(slot.buffer.get(), size, offset);
        outcome.bytes = result.bytes;
        outcome.readError = result.error;
    }
    slot.outcome = outcome;
}

} // namespace dw
