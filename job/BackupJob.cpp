/*
 * Holds the state of the backup job and reports each change as a signal. Every setter compares the
 * new value with the stored one and emits only on a real change, so widgets that follow the
 * signals skip needless updates. The job listens to its own contents, so a move of the current row
 * recomputes the button states. setJobChanged(true) also hides the estimate indicator, while
 * setJobChangedFlag leaves it alone.
 */
#include "job/BackupJob.h"

namespace job {

BackupJob::BackupJob(QObject* parent) : QObject(parent) {
    // The listener is added here and removed in the destructor, so the contents never call back
    // into a destroyed job.
    contents_.addListener(this);
}

BackupJob::~BackupJob() {
    contents_.removeListener(this);
}

void BackupJob::setOptions(const JobOptions& options) {
    if (options == options_)
        return;
    options_ = options;
    emit optionsChanged();
}

JobSnapshot BackupJob::snapshot() const {
    JobSnapshot snapshot;
    snapshot.options = options_;
    snapshot.items.reserve(contents_.rows().size());
    for (const ContentsRow& row : contents_.rows())
        snapshot.items.push_back(
            {row.kind, row.nameOnDisc, row.sourcePath, row.source, row.includesSubfolders()});
    return snapshot;
}

void BackupJob::setJobChangedFlag(bool changed) {
    if (changed == jobChanged_)
        return;
    jobChanged_ = changed;
    emit jobChangedChanged(changed);
}

void BackupJob::setJobChanged(bool flag) {
    setJobChangedFlag(flag);
    if (flag)
        showEstimateIndicator(false);
}

void BackupJob::showEstimateIndicator(bool visible) {
    if (visible == estimateShown_)
        return;
    estimateShown_ = visible;
    emit estimateIndicatorChanged(visible);
}

void BackupJob::setEstimateSummary(const QString& text) {
    if (text == estimateSummary_)
        return;
    estimateSummary_ = text;
    emit estimateSummaryChanged(text);
}

void BackupJob::updateJobButtons() {
    buttons_ = jobButtonStatesFor(contents_.count(), contents_.current());
    // This signal is emitted on every call, even when the states equal the previous ones.
    emit jobButtonsChanged(buttons_);
}

void BackupJob::currentRowChanged(int) {
    updateJobButtons();
}

} // namespace job
