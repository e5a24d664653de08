#pragma once
// The disc plan made from the collected rows: large-file question, folder order, name
// shortening and unique names, the size rule, index and installer rows, disc filling,
// counting, pruning and the final index.

#include "job/plan/CollectedSources.h"
#include "job/plan/DiscPlan.h"
#include "job/plan/IndexWriter.h"
#include "job/plan/PlanContext.h"
#include "job/plan/PlanOutcome.h"
#include "job/plan/PlanResult.h"
#include "job/plan/SourceLister.h"

namespace job {

class DiscPlanner {
public:
    // `lister` only answers whether the installer exists and how large it is.
    DiscPlanner(PlanContext& context, IndexWriter& indexWriter, SourceLister& lister)
        : context_(context), indexWriter_(indexWriter), lister_(lister) {}

    // `plan` must hold the run's index names and backup time; the result's plan is made from
    // it and the collected rows. A run that a stop or the disc limit ends leaves the plan
    // empty: its steps move rows in place, and a plan cut off in the middle of one would hold
    // rows neither as they were nor as they would be.
    PlanResult plan(CollectedSources collected, DiscPlan plan);

private:
    PlanOutcome arrange(CollectedSources collected, DiscPlan& plan);
    // Keeps only the run's index names, backup time and index choice.
    static void empty(DiscPlan& plan);
    bool arrangeNames(std::vector<PlanRow>& rows, DiscPlan& plan);
    void addIndexAndInstallerRows(std::vector<PlanRow>& rows, DiscPlan& plan);
    PlanOutcome finish(DiscPlan& plan);
    // Pruning can leave a disc without a row (a stretch of folders that held nothing to back
    // up): such a disc is not burned, and the discs after it move up.
    static void dropEmptyDiscs(DiscPlan& plan, PlanProgress& progress);
    IndexWriteResult writeIndex(const DiscPlan& plan, std::span<const PlanRow> rows,
                                const IndexHeaderRow* header);

    PlanContext& context_;
    IndexWriter& indexWriter_;
    SourceLister& lister_;
    IndexWriteResult firstWrite_;
    bool installerRow_ = false;
};

} // namespace job
