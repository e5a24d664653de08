#pragma once
// Small source files of the data area read ahead, whole, on a few threads of their own, so that
// the reader's turn at each is a copy instead of an open, a read and a close one after another.
// They are read in entry-list order within a bounded window; what each read gave (its bytes, or
// the error of its open or read) waits for the reader, which takes the results in the same order
// and handles them exactly as if it had read the file itself. Large files stay with the reader.
// The threads and the reader meet through atomic counters, not a lock: a lock taken for every
// file would cost more than the file.

#include "engine/image/SourceFiles.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>
#include <vector>

namespace dw {

struct LayoutFile;

class SourceReadAhead {
public:
    // Files up to this size are read ahead; larger ones are read chunk by chunk by the reader.
    static constexpr std::uint64_t kLargestFile = 128 * 1024;

    // What reading one file whole gave.
    struct Outcome {
        bool opened = true;
        int openError = 0;     // what the failed open reported
        std::size_t bytes = 0; // read from the entry's offset; fewer than its size: see readError
        int readError = 0;     // errno of a failed read; 0 when the file ended early
        const std::uint8_t* data = nullptr;
    };

    // Reads the data of `entries` (the layout's entry list, unchanged while this exists) from
    // `files`, whose open and read may then be called from several threads at once.
    SourceReadAhead(SourceFiles& files, const std::list<LayoutFile>& entries);
    ~SourceReadAhead();
    SourceReadAhead(const SourceReadAhead&) = delete;
    SourceReadAhead& operator=(const SourceReadAhead&) = delete;

    // Whether `entry` is one that is read ahead: a file whose data the image carries and that is
    // small enough.
    static bool readsAhead(const LayoutFile& entry);

    // The outcome for `entry`, which must be the next entry in list order that readsAhead();
    // waits while a thread reads it. Null when no thread has begun it (or none could be
    // started, or after stop()): the caller then reads the file itself. Valid until release().
    const Outcome* take(const LayoutFile& entry);

    // The caller is done with what take() returned last.
    void release();

    // Stops reading ahead and waits for the threads: nothing touches the entries or the files
    // after it returns.
    void stop();

private:
    enum class SlotState : int { Free, Ready };

    struct Slot {
        std::atomic<SlotState> state{SlotState::Free};
        Outcome outcome;
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t capacity = 0;
    };

    void start();
    void work();
    void readInto(Slot& slot, const LayoutFile& entry);

    SourceFiles& files_;
    const std::list<LayoutFile>& entries_;
    std::vector<const LayoutFile*> order_; // the entries read ahead, in list order
    std::unique_ptr<Slot[]> slots_;
    // Places in order_ (32 bits, so that waiting on them is a plain futex).
    std::atomic<std::uint32_t> nextUnclaimed_{0}; // claimed by a thread or by the reader
    std::atomic<std::uint32_t> released_{0};      // the entries before it are done with
    std::atomic<bool> stopping_{false};
    std::uint32_t taken_ = 0; // the reader's place in order_
    bool holding_ = false;    // the reader holds the outcome of order_[taken_ - 1]
    bool started_ = false;
    std::vector<std::thread> threads_;
};

} // namespace dw
