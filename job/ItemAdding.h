#pragma once
// The windows that add items to the job or plan it: the item selector, the create-item
// dialog and the add-data progress window. The contents commands, the estimate and the
// backup action open them; each opening says what the window is for.

#include "job/plan/PlanOutcome.h"
#include "job/plan/ScanMode.h"

#include <QStringList>

namespace job {

class ItemAdding {
public:
    virtual ~ItemAdding() = default;

    // The item selector, modal.
    virtual void openItemSelector() = 0;
    // The create-item dialog, modal.
    virtual void openCreateItemDialog() = 0;
    // The add-data window adding the dropped paths to the job, modal.
    virtual void addDroppedFiles(const QStringList& paths) = 0;
    // The add-data window running the planner over the job into the job module's plan, modal,
    // in a run of the window's own: how the run ended (only Complete and NothingToBackUp leave
    // a plan; Stop pressed at any time gives Stopped). `mode` is Estimate for the estimate,
    // Backup to collect a backup.
    virtual PlanOutcome collectPlan(ScanMode mode) = 0;
};

} // namespace job
