/*
 * Answers the drives side's summary questions from the restore page model. Each answer reads the
 * page's tree totals, options or target when it is asked, so nothing is copied or kept here.
 */
#pragma once
// What the restore page's action summary reads, answered by the restore page.

#include "drives/RestoreSummarySource.h"
#include "restore/RestorePageModel.h"

namespace restore {

class RestoreSummary final : public drives::RestoreSummarySource {
public:
    explicit RestoreSummary(restore::RestorePageModel& page) : page_(page) {}

    int checkedRowCount() const override { return page_.tree().totals.checkedRowCount; }
    int selectedFileCount() const override { return page_.tree().totals.selectedFileCount; }
    QString showRestoreSelectionSummary() override {
        return page_.showRestoreSelectionSummary(false);
    }
    QString replaceModeCaption() const override {
        return restore::replaceModeCaption(page_.options().restoreMode);
    }
    bool skipSystem() const override { return page_.options().skipSystem; }
    bool skipOpen() const override { return page_.options().skipOpen; }
    bool onlyRestoreFile() const override { return page_.options().onlyRestoreFile; }
    QString restoreTarget() const override { return page_.target().text(); }

private:
    // Only a reference is held: the page model must outlive this object.
    restore::RestorePageModel& page_;
};

} // namespace restore
