#include "engine/image/SourceReadAhead.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/HelperThreads.h"
#include "engine/layout/LayoutFile.h"

#include <algorithm>
#include <system_error>

namespace dw {

namespace {

// Entries read ahead at most, and their bytes at most (one entry always fits).
constexpr std::size_t kSlots = 64;
constexpr std::size_t kRefill = kSlots / 4;
constexpr std::uint64_t kWindowBytes = 4 * 1024 * 1024;

} // namespace

SourceReadAhead::SourceReadAhead(SourceFiles& files, const std::list<LayoutFile>& entries)
    : files_(files), entries_(entries), nextEntry_(entries.begin()) {}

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
    slots_.resize(kSlots);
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
    std::unique_lock lock(mutex_);
    if (threads_.empty() || stopping_)
        return nullptr;
    if (taken_ == admitted_)
        admitMore();
    if (taken_ == admitted_)
        return nullptr; // the list holds no such entry: nothing to wait for
    Slot& slot = slots_[taken_ % kSlots];
    if (slot.entry != &entry)
        return nullptr; // out of step: never expected, and the caller can still read it
    if (taken_ == claimed_) {
        ++claimed_;
        ++taken_;
        freeHead();
        fillWindow();
        return nullptr;
    }
    slotReady_.wait(lock, [&] { return slot.ready || stopping_; });
    if (stopping_)
        return nullptr;
    ++taken_;
    return &slot.outcome;
}

void SourceReadAhead::release() {
    std::lock_guard lock(mutex_);
    if (released_ == taken_)
        return;
    freeHead();
    fillWindow();
}

void SourceReadAhead::freeHead() {
    Slot& slot = slots_[released_ % kSlots];
    windowBytes_ -= slot.entry->size;
    slot.ready = false;
    slot.entry = nullptr;
    ++released_;
}

// Idle threads are woken once a good part of the window is free again, not for every file.
void SourceReadAhead::fillWindow() {
    if (idleThreads_ == 0 || admitted_ - released_ > kSlots - kRefill)
        return;
    while (admitMore()) {
    }
    if (claimed_ < admitted_)
        workAvailable_.notify_one();
}

void SourceReadAhead::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        started_ = true;
    }
    workAvailable_.notify_all();
    slotReady_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

bool SourceReadAhead::admitMore() {
    while (nextEntry_ != entries_.end() && !readsAhead(*nextEntry_))
        ++nextEntry_;
    if (nextEntry_ == entries_.end() || admitted_ - released_ >= kSlots)
        return false;
    const LayoutFile& entry = *nextEntry_;
    if (admitted_ != released_ && windowBytes_ + entry.size > kWindowBytes)
        return false;
    Slot& slot = slots_[admitted_ % kSlots];
    slot.entry = &entry;
    slot.ready = false;
    windowBytes_ += entry.size;
    ++admitted_;
    ++nextEntry_;
    return true;
}

void SourceReadAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (claimed_ == admitted_ && !admitMore()) {
            ++idleThreads_;
            workAvailable_.wait(lock);
            --idleThreads_;
            continue;
        }
        Slot& slot = slots_[claimed_ % kSlots];
        ++claimed_;
        const LayoutFile& entry = *slot.entry;
        // Another thread can take the next entry meanwhile.
        if (claimed_ < admitted_ || admitMore())
            workAvailable_.notify_one();
        lock.unlock();
        readInto(slot, entry);
        lock.lock();
        slot.ready = true;
        slotReady_.notify_one();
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
            entry.partial ? static_cast<std::uint64_t>(entry.startBlock) * bytes::kSectorBytes
                          : 0;
        const SourceFile::ReadResult result = file->read(slot.buffer.get(), size, offset);
        outcome.bytes = result.bytes;
        outcome.readError = result.error;
    }
    slot.outcome = outcome;
}

} // namespace dw
