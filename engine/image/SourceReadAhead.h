#pragma once
// Small source files of the data area read ahead, whole, on a few threads of their own, so that
// the reader's turn at each is a copy instead of an open, a read and a close one after another.
// They are read in entry-list order within a bounded window; what each read gave (its bytes, or
// the error of its open or read) waits for the reader, which takes the results in the same order
// and handles them exactly as if it had read the file itself. Large files stay with the reader.

#include "engine/image/SourceFiles.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dw {

struct LayoutFile;

class SourceReadAhead {
public:
    // Files up to this size are read ahead; larger ones are read chunk by chunk by the reader.
    static constexpr std::uint64_t kLargestFile = 256 * 1024;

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
    struct Slot {
        const LayoutFile* entry = nullptr;
        bool ready = false;
        Outcome outcome;
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t capacity = 0;
    };

    void start();
    void work();
    // Under the lock: queues the next entry if it fits in the window; false when it does not
    // or none is left.
    bool admitMore();
    // Under the lock: the oldest entry handed out is done with.
    void freeHead();
    // Under the lock: admits entries and wakes an idle thread when enough room is free.
    void fillWindow();
    void readInto(Slot& slot, const LayoutFile& entry);

    SourceFiles& files_;
    const std::list<LayoutFile>& entries_;
    std::list<LayoutFile>::const_iterator nextEntry_;

    std::mutex mutex_;
    std::condition_variable workAvailable_; // the threads wait here
    std::condition_variable slotReady_;     // the reader waits here
    std::vector<Slot> slots_;
    std::uint64_t admitted_ = 0; // entries given a slot, in list order
    std::uint64_t claimed_ = 0;  // of those, taken up by a thread
    std::uint64_t taken_ = 0;    // of those, handed to the reader
    std::uint64_t released_ = 0; // of those, given back by the reader
    std::uint64_t windowBytes_ = 0;
    int idleThreads_ = 0;
    bool started_ = false;
    bool stopping_ = false;
    bool listEnded_ = false;
    std::vector<std::thread> threads_;
};

} // namespace dw
