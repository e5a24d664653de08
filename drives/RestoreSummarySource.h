#pragma once
// What the restore page's action summary reads of the restore page: the selection totals and
// its summary line, the restore options and the target folder. The restore page answers it.

#include <QString>

namespace drives {

class RestoreSummarySource {
public:
    virtual ~RestoreSummarySource() = default;

    // Ticked rows of the restore tree, folders included, and ticked files.
    virtual int CheckedRowCount() const = 0;
    virtual int SelectedFileCount() const = 0;
    // The selection summary line without the target's free space, as the restore page then
    // shows it too.
    virtual QString ShowRestoreSelectionSummary() = 0;
    // The caption of the chosen replace option.
    virtual QString ReplaceModeCaption() const = 0;
    virtual bool SkipSystem() const = 0;
    virtual bool SkipOpen() const = 0;
    virtual bool OnlyRestoreFile() const = 0;
    // The target cell's text; "" when no target is chosen.
    virtual QString RestoreTarget() const = 0;
};

} // namespace drives
