#pragma once
// The byte progress of the disc being restored and the restore page's bar, which never goes
// back within a disc.

#include <QString>

#include <cstdint>

namespace core {
class EventPump;
class MainView;
} // namespace core

namespace restore {

class RestoreProgress {
public:
    RestoreProgress(core::MainView& view, core::EventPump& pump) : view_(view), pump_(pump) {}

    std::int64_t totalBytes = 0;    // bytes expected from the disc
    std::int64_t bytesFinished = 0; // bytes of the items done on this disc
    std::int64_t bytesStarted = 0;  // bytesFinished and the item in progress

    // Adds the bytes of one item to those expected; the sum stops at the largest value rather
    // than overflow (the sizes come from the index and the disc).
    void expectBytes(std::int64_t bytes);

    // The bar at 0 and the caption empty, as before each drive.
    void clearBar();
    // The bar moved on by `blocks` copied blocks of the item in progress; events let through.
    void showRestoreProgress(std::int32_t blocks);
    void setCaption(const QString& caption);

    int barValue() const { return bar_; }

private:
    core::MainView& view_;
    core::EventPump& pump_;
    int bar_ = 0;
};

} // namespace restore
