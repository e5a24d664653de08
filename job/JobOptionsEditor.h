#pragma once
// The change handlers of the job's controls: each setter is what happens when the user
// (or the reset, or the job-file reader) changes one control. A setter that does not
// change the value does nothing, as a control raises no change for its own value.
//
// Marking the job changed comes in two strengths: setJobChanged(true) also hides the
// estimate result (backup type, index and installer boxes, filters, date, attributes,
// split and span); the others only set the flag (name, disc type, erase, finalize,
// skip errors, file system, the two thresholds).

#include "job/JobOptions.h"

namespace core {
struct UiGate;
}

namespace job {

class BackupJob;
class DriveCheck;

class JobOptionsEditor {
public:
    JobOptionsEditor(BackupJob& job, const core::UiGate& gate, DriveCheck& drives);

    void setJobName(const QString& name);

    // While a modal dialog is open nothing but the value changes; otherwise a DVD type
    // has the recorders checked (the check reports by itself) and the job is marked.
    void setDiscType(DiscType type);
    void setBackupType(BackupType type);
    void setBurnBackupIndex(bool ticked);
    void setBurnMendloft(bool ticked);
    void setAutoErase(bool ticked);
    void setFinalizeDisc(bool ticked);
    void setSkipError(bool ticked);
    void setFileSystem(FileSystemChoice choice);

    // An empty include text becomes "*"; both texts are cut to 260 bytes.
    void setIncludeFilter(const QString& text);
    void setExcludeFilter(const QString& text);
    // Leaving the exclude box with "*" empties it.
    void excludeFilterFocusLost();

    // Ticking shows 90 days instead of 0; unticking sets the day box to 0.
    void setDateFilter(bool ticked);
    // The day box's text becomes its value.
    void setDayText(const QString& text);
    void setAttribute(FileAttribute which, bool ticked);

    void setSplitAndSpan(bool on);
    void setFileSizeIndex(int index);
    void setDiscSizeIndex(int index);

    // Applies every option of `options` through the setters above, in the order of the
    // page (name, filters, then the option fields).
    void applyAll(const JobOptions& options);

private:
    template <typename Change>
    bool change(Change apply);
    void markChanged();       // the flag only
    void markChangedHiding(); // setJobChanged(true)

    BackupJob& job_;
    const core::UiGate& gate_;
    DriveCheck& drives_;
};

} // namespace job
