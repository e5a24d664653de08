#include "restore/RestoreProgress.h"

#include "core/AppState.h"
#include "core/EventPump.h"
#include "core/shell/MainView.h"
#include "restore/FileLibrary.h"

#include <algorithm>

namespace restore {

void RestoreProgress::clearBar() {
    bar_ = 0;
    view_.setProgressBar(core::ActionPage::Restore, 0);
    view_.setProgressCaption(core::ActionPage::Restore, QString());
}

void RestoreProgress::setCaption(const QString& caption) {
    view_.setProgressCaption(core::ActionPage::Restore, caption);
}

void RestoreProgress::doRestoreProgress(std::int32_t blocks) {
    if (nTotalSize < BytesFinished)
        nTotalSize = BytesFinished + kCopyBlockSize;
    if (nTotalSize > 0) {
        // 64-bit: a single file beyond 2 GiB must still move the bar.
        const std::int64_t done = BytesFinished + std::int64_t{blocks} * kCopyBlockSize;
        const int percent = static_cast<int>(std::min<std::int64_t>(done * 100 / nTotalSize, 100));
        if (percent > bar_) {
            bar_ = percent;
            view_.setProgressBar(core::ActionPage::Restore, percent);
        }
    }
    pump_.processEvents();
}

} // namespace restore
