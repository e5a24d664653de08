#pragma once
// Small source files of the data area read ahead, whole, in batches, so that the reader's turn
// at each is a copy instead of an open, a read and a close one after another. A batch is read
// with as few system calls as the source files allow, by one of a few threads of their own or,
// when none has begun it, by the reader itself. Batches are read in entry-list order within a
// bounded window; what each read gave (its bytes, or the error of its open or read) waits for
// the reader, which takes the results in the same order and handles them exactly as if it had
// read the file itself. Large files stay with the reader. The threads and the reader meet
// through atomic counters, once a batch: a lock taken for every file would cost more than the
// file.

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

    // What reading one file whole gave: `out` holds its `bytes`.
    using Outcome = WholeRead;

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
    // waits while a thread reads its batch, and reads the batch itself when no thread has begun
    // it. Null when there is nothing to read ahead, after stop(), or when `entry` is out of
    // step: the caller then reads the file itself. Valid until release().
    const Outcome* take(const LayoutFile& entry);

    // The caller is done with what take() returned last.
    void release();

    // Stops reading ahead and waits for the threads: nothing touches the entries or the files
    // after it returns.
    void stop();

private:
    enum class SlotState : int { Free, Ready };

    // One batch being read or waiting for the reader.
    struct Slot {
        std::atomic<SlotState> state{SlotState::Free};
        std::vector<WholeRead> reads;
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t capacity = 0;
    };

    void start();
    void work();
    // Reads batch `batch` into its slot and marks it ready.
    void readBatch(std::uint32_t batch, SourceBatchReader& reader);

    SourceFiles& files_;
    const std::list<LayoutFile>& entries_;
    std::vector<const LayoutFile*> order_;   // the entries read ahead, in list order
    std::vector<std::uint32_t> batchStarts_; // each batch's first place in order_, then the end
    std::unique_ptr<Slot[]> slots_;
    // Batch numbers (32 bits, so that waiting on them is a plain futex).
    std::atomic<std::uint32_t> nextUnclaimed_{0}; // claimed by a thread or by the reader
    std::atomic<std::uint32_t> released_{0};      // the batches before it are done with
    std::atomic<bool> stopping_{false};
    std::uint32_t taken_ = 0; // the reader's place in order_
    std::uint32_t batch_ = 0; // the batch of order_[taken_ - 1]
    bool holding_ = false;    // the reader holds the outcome of order_[taken_ - 1]
    bool started_ = false;
    std::unique_ptr<SourceBatchReader> ownReader_; // the reader's, once it reads a batch itself
    std::vector<std::thread> threads_;
};

} // namespace dw
