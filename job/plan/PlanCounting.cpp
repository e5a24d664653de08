/*
 * Walks the plan rows once, from the second row on, adding each row to the plan's file,
 * split-source, piece and entry counts. For each split source it also finds the source's last
 * piece and fills in its piece count and its first and last disc.
 */
#include "job/plan/PlanCounting.h"

namespace job {

void PlanCounting::count(DiscPlan& plan) {
    std::vector<PlanRow>& rows = plan.rows;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        PlanRow& row = rows[i];
        switch (row.type) {
        case PlanRowType::File:
            ++plan.totalFileCount;
            ++plan.entries;
            break;
        case PlanRowType::Piece:
            ++plan.pieces;
            ++plan.entries;
            break;
        case PlanRowType::Folder:
            ++plan.entries;
            break;
        case PlanRowType::SplitSource: {
            ++plan.totalFileCount;
            ++plan.splitSources;
            ++plan.entries;
            // Its last piece is the first row below that ends where the file ends.
            std::size_t last = i + 1;
            // The scan stops at the first piece whose last byte equals the source's size. Example:
            // a 300-byte source whose pieces end at 100, 200 and 300 takes its numbers from the
            // third piece.
            while (last < rows.size() &&
                   !(rows[last].type == PlanRowType::Piece && rows[last].endPos == row.size))
                ++last;
            // When no such piece follows, the split source's numbers are left as they were.
            if (last < rows.size()) {
                row.splitNo = rows[last].splitNo;
                row.startPos = row.disc;
                row.endPos = rows[last].disc;
            }
            break;
        }
        // Index headers and repeated folders add nothing to any count.
        case PlanRowType::IndexHeader:
        case PlanRowType::RepeatedFolder:
            break;
        }
    }
}

} // namespace job
