#pragma once
// A worker thread that names itself as it starts. Code it calls back (a completion callback
// that asks the engine whether it is busy) can ask whether it runs on this thread even before
// the starting thread has finished storing the std::thread, which it must not read then.

#include <atomic>
#include <thread>
#include <utility>

namespace dw {

class OwnThread {
public:
    OwnThread() = default;
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;
    ~OwnThread() { join(); }

    // Starts `work` on a new thread; the previous one must have been joined. Throws
    // std::system_error when no thread can be made.
    template <class Work>
    void start(Work work) {
        thread_ = std::thread([this, work = std::move(work)]() mutable {
            self_ = std::this_thread::get_id();
            work();
        });
    }

    // Whether the caller runs on this thread; safe from any thread.
    bool isCurrent() const { return self_.load() == std::this_thread::get_id(); }
    // Whether a started thread has not been joined; from the starting thread only.
    bool joinable() const { return thread_.joinable(); }
    void join() {
        if (thread_.joinable()) {
            thread_.join();
            self_ = std::thread::id{}; // a later thread may get the same id
        }
    }

private:
    std::thread thread_;
    std::atomic<std::thread::id> self_{};
};

} // namespace dw
