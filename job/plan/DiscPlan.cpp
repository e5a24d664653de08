/*
 * Reads a finished plan: a disc's planned size by number, and its rows found by binary search.
 */
#include "job/plan/DiscPlan.h"

#include <algorithm>
#include <stdexcept>

namespace job {

std::int64_t DiscPlan::discSize(int n) const {
    if (n < 1 || n > kDiscLimit)
        throw std::out_of_range("disc number outside 1 to 100");
    return discSizes[static_cast<std::size_t>(n - 1)];
}

std::span<const PlanRow> DiscPlan::discRows(int n) const {
    // The search relies on rows sorted by disc number; first is the first row of disc n or later,
    // last ends disc n, and a disc without rows gives an empty span.
    const auto first = std::partition_point(rows.begin(), rows.end(),
                                            [n](const PlanRow& row) { return row.disc < n; });
    const auto last =
        std::partition_point(first, rows.end(), [n](const PlanRow& row) { return row.disc == n; });
    return {first, last};
}

} // namespace job
