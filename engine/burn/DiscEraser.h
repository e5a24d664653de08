#pragma once
// Erasing and formatting a rewritable disc on a thread of its own (do_EraseDisc): CD-RW and
// DVD-RW are blanked, DVD+RW formatted (and overwritten for a full erase), DVD-RAM overwritten
// at its start (quick) or formatted (full). The completion callback reports the outcome while
// the erase state is still shown; the state returns to 0 right after it.

#include "engine/burn/OwnThread.h"
#include "engine/include/discwright.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace dw {

class DriveDevice;

class DiscEraser {
public:
    static constexpr int kIdle = 0;
    static constexpr int kErasing = 2;
    static constexpr int kOverwriting = 3; // the overwrite pass of a full DVD+RW erase

    explicit DiscEraser(DriveDevice& device) : device_(device) {}
    ~DiscEraser();
    DiscEraser(const DiscEraser&) = delete;
    DiscEraser& operator=(const DiscEraser&) = delete;

    // Starts the erase thread; `done(failed, 0)` follows on it. The caller has checked that no
    // other operation runs and has cleared the errors of the last one.
    void start(bool quick, CompletionCallback done);

    // The erase state (do_GetState while it is not 0).
    int state() const { return state_.load(); }

    // Whether an erase has not yet made its completion callback; always on its own thread.
    bool busy() const;
    // Joins the thread of an erase that has made its callback; false while one is busy.
    bool reap();
    // Waits for a running erase to end (the engine is going away).
    void join();

private:
    void run(bool quick, CompletionCallback done);
    // Each answers whether the erase failed.
    bool blank(bool quick);
    bool formatDvdPlusRw(bool overwrite);
    bool overwriteDvdPlusRw();
    bool clearDvdRamStart();
    bool formatDvdRam();

    DriveDevice& device_;
    std::atomic<int> state_{kIdle};
    std::atomic<bool> reported_{true};
    std::mutex callbackLock_; // held while the completion callback runs
    OwnThread thread_;
};

} // namespace dw
