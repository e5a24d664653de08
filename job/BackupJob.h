#pragma once
// The backup job on the backup page: its items, its options, whether it changed since
// it was opened, saved or reset, the file it came from, and whether the estimate
// result is shown. Commands change it; the page's widgets follow its signals.

#include "job/JobButtonStates.h"
#include "job/JobContents.h"
#include "job/JobOptions.h"
#include "job/JobSnapshot.h"
#include "job/JobViewRequest.h"

#include <QObject>

namespace job {

class BackupJob final : public QObject, private ContentsListener {
    Q_OBJECT

public:
    explicit BackupJob(QObject* parent = nullptr);
    ~BackupJob() override;

    JobContents& contents() { return contents_; }
    const JobContents& contents() const { return contents_; }

    const JobOptions& options() const { return options_; }
    // Replaces the options as they stand (no change rules run); see JobOptionsEditor.
    void setOptions(const JobOptions& options);

    // Everything a backup run reads, copied.
    JobSnapshot snapshot() const;

    bool jobChanged() const { return jobChanged_; }
    // Sets or clears the flag without touching the estimate result.
    void setJobChangedFlag(bool changed);
    // True marks the job changed and hides the estimate result; false clears the flag.
    void setJobChanged(bool flag);

    bool estimateIndicatorShown() const { return estimateShown_; }
    void showEstimateIndicator(bool visible);

    // The job file last opened or saved; "" for a new job.
    const QString& jobFilePath() const { return jobFilePath_; }
    void setJobFilePath(const QString& path) { jobFilePath_ = path; }

    // Recomputes the job buttons from the items and the current row.
    void updateJobButtons();
    const JobButtonStates& jobButtons() const { return buttons_; }

    // Asks the page's widgets for something (row: for the row requests).
    void requestView(JobViewRequest request, int row = -1) { emit viewRequested(request, row); }
    // Makes the item row current and has the grid scroll it into view.
    void selectRow(int row) {
        contents_.setCurrent(row);
        requestView(JobViewRequest::ScrollToRow, row);
    }

    // The estimate's one-line result, shown while the estimate indicator is.
    const QString& estimateSummary() const { return estimateSummary_; }
    void setEstimateSummary(const QString& text);

signals:
    void optionsChanged();
    void jobChangedChanged(bool changed);
    void estimateIndicatorChanged(bool visible);
    void estimateSummaryChanged(const QString& text);
    void jobButtonsChanged(const job::JobButtonStates& states);
    void viewRequested(job::JobViewRequest request, int row);

private:
    void currentRowChanged(int row) override;

    JobContents contents_;
    JobOptions options_;
    bool jobChanged_ = false;
    bool estimateShown_ = false;
    QString estimateSummary_;
    QString jobFilePath_;
    JobButtonStates buttons_;
};

} // namespace job
