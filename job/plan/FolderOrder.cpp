#include "job/plan/FolderOrder.h"

#include <algorithm>

namespace job {

bool FolderOrder::run(std::vector<PlanRow>& rows) {
    std::size_t i = rows.size();
    while (i > 0) {
        const std::size_t at = i - 1;
        const PlanRow& row = rows[at];
        if (row.type != PlanRowType::Folder || row.flag != RowFlag::Nested || row.marked) {
            --i;
            continue;
        }
        // Move the folder above the run of rows directly above it that lie inside it; only
        // that run moves, so the pass stays linear in the rows it passes over.
        std::size_t k = at;
        while (k > 0 && rows[k - 1].name.startsWith(row.name))
            --k;
        if (k != at)
            std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(k),
                        rows.begin() + static_cast<std::ptrdiff_t>(at),
                        rows.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        rows[k].marked = true;
        if (context_.host.yieldAndCheckStop())
            return false;
    }
    return true;
}

} // namespace job
