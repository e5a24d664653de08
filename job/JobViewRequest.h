#pragma once
// What the job commands ask of the backup page's widgets. The commands run without
// windows; the page carries these out when it shows the job.

namespace job {

enum class JobViewRequest {
    FocusJobName,
    SelectAndFocusJobName, // the whole name selected, for typing over it
    FocusContents,
    FocusAddButton,
    EditName,    // open the Name on Disc editor of the row
    ScrollToRow, // make the row visible
    ShowFirstOptionsTab,
    EnableJobFileButtons,  // the new-job and open-job buttons
    DisableJobFileButtons, // while a job opens from a recent-backup record
    ShowOpeningLabel,      // "Open backup job..." while a job loads
    HideOpeningLabel,
    BusyPointer,
    NormalPointer,
};

} // namespace job
