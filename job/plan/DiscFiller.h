#pragma once
// Assigns every row to a disc: rows fill a disc in order; a file or piece that does not fit
// is cut at the disc boundary when the thresholds allow, else the plan moves to the next
// disc, where the parent folders of its first row are repeated.

#include "job/plan/DiscPlan.h"
#include "job/plan/PlanContext.h"
#include "job/plan/PlanRow.h"
#include "job/plan/SplitSources.h"

#include <deque>
#include <vector>

namespace job {

class DiscFiller {
public:
    enum class Result { Filled, Stopped, DiscLimit };

    explicit DiscFiller(PlanContext& context) : context_(context), splitSources_(context) {}

    // Fills discSizes and discCount of `plan`. The rows are placed in one pass over the same
    // vector: a row the output would overwrite before it is read waits in a short queue, so
    // cuts and repeated folders are never inserted into the middle of the vector.
    Result run(std::vector<PlanRow>& rows, DiscPlan& plan);

private:
    struct Disc {
        int number = 1;
        std::int64_t used = 0;
        int entries = 0;     // layout entries on the disc
        int directories = 0; // folders on the disc, the root not counted
        bool onlyRepeatedFolders = true;
    };

    bool take(PlanRow& row);
    void emit(PlanRow& row);
    bool fits(const PlanRow& row) const;
    bool mayCut(const PlanRow& row) const;
    void place(PlanRow& row);
    void cut(PlanRow& row);
    void repeatParents(const PlanRow& row);

    PlanContext& context_;
    SplitSources splitSources_;
    Disc disc_;
    int lastPieceNumber_ = 0;
    std::vector<PlanRow>* rows_ = nullptr;
    std::size_t next_ = 0;          // the next input row not read yet
    std::size_t out_ = 0;           // where the next placed row goes (never past next_)
    std::deque<PlanRow> displaced_; // input rows whose places the output took, in order
    std::vector<PlanRow> pending_;  // rows to examine before the next input row, last first
};

} // namespace job
