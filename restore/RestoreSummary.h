#pragma once
// What the restore page's action summary reads, answered by the restore page.

#include "drives/RestoreSummarySource.h"
#include "restore/RestorePageModel.h"

namespace core {

class RestoreSummary final : public drives::RestoreSummarySource {
public:
    explicit RestoreSummary(restore::RestorePageModel& page) : page_(page) {}

    int CheckedRowCount() const override { return page_.tree().totals.CheckedRowCount; }
    int SelectedFileCount() const override { return page_.tree().totals.SelectedFileCount; }
    QString ShowRestoreSelectionSummary() override {
        return page_.ShowRestoreSelectionSummary(false);
    }
    QString ReplaceModeCaption() const override {
        return restore::ReplaceModeCaption(page_.options().RestoreMode);
    }
    bool SkipSystem() const override { return page_.options().SkipSystem; }
    bool SkipOpen() const override { return page_.options().SkipOpen; }
    bool OnlyRestoreFile() const override { return page_.options().OnlyRestoreFile; }
    QString RestoreTarget() const override { return page_.target().text(); }

private:
    restore::RestorePageModel& page_;
};

} // namespace core
