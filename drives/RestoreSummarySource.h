#pragma once
// What the restore page's action summary reads of the restore page: the selection totals and
// its summary line, the restore options and the target folder. The restore page answers it.

#include <QString>

namespace drives {

class RestoreSummarySource {
public:
    virtual ~RestoreSummarySource() = default;

    // Ticked rows of the restore tree, folders included, and ticked files.
    virtual int checkedRowCount() const = 0;
    virtual int selectedFileCount() const = 0;
    // The selection summary line without the target's free space, as the restore page then
    // shows it too.
    virtual QString showRestoreSelectionSummary() = 0;
    // The caption of the chosen replace option.
    virtual QString replaceModeCaption() const = 0;
    virtual bool skipSystem() const = 0;
    virtual bool skipOpen() const = 0;
    virtual bool onlyRestoreFile() const = 0;
    // The target cell's text; "" when no target is chosen.
    virtual QString restoreTarget() const = 0;
};

} // namespace drives
