#include "restore/RestoreProgress.h"

#include "core/interfaces/MainView.h"
#include "core/program/ShellState.h"
#include "core/system/EventPump.h"
#include "restore/FileLibrary.h"

#include <algorithm>
#include <limits>

namespace restore {

namespace {

std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

// done of total (total > 0) in whole percent, at most 100, for any 64-bit values.
std::int64_t percentOf(std::int64_t done, std::int64_t total) {
    if (done >= total)
        return 100;
    if (done <= 0)
        return 0;
    constexpr std::int64_t kLargestTimesHundred = std::numeric_limits<std::int64_t>::max() / 100;
    if (done <= kLargestTimesHundred)
        return done * 100 / total;
    // Both beyond 2^63 / 100: a hundredth of the total is exact enough for a bar.
    return std::min<std::int64_t>(done / (total / 100), 99);
}

} // namespace

void RestoreProgress::clearBar() {
    bar_ = 0;
    view_.setProgressBar(core::ActionPage::Restore, 0);
    view_.setProgressCaption(core::ActionPage::Restore, QString());
}

void RestoreProgress::setCaption(const QString& caption) {
    view_.setProgressCaption(core::ActionPage::Restore, caption);
}

void RestoreProgress::expectBytes(std::int64_t bytes) {
    totalBytes = saturatedSum(totalBytes, bytes);
}

void RestoreProgress::showRestoreProgress(std::int32_t blocks) {
    if (totalBytes < bytesFinished)
        totalBytes = saturatedSum(bytesFinished, kCopyBlockSize);
    if (totalBytes > 0) {
        // 64-bit: a single file beyond 2 GiB must still move the bar.
        const std::int64_t done =
            saturatedSum(bytesFinished, std::int64_t{blocks} * kCopyBlockSize);
        const int percent = static_cast<int>(percentOf(done, totalBytes));
        if (percent > bar_) {
            bar_ = percent;
            view_.setProgressBar(core::ActionPage::Restore, percent);
        }
    }
    pump_.processEvents();
}

} // namespace restore
