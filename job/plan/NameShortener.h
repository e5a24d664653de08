#pragma once
// Shortens names whose last component is too long for the disc: the first 50 characters,
// "-", a six-digit counter, "-" and the last 10 characters. Rows inside a shortened folder
// follow; every changed row keeps its former name as Origin Name.

#include "job/plan/PlanContext.h"
#include "job/plan/PlanRow.h"

#include <string>
#include <string_view>
#include <vector>

namespace job {

class NameShortener {
public:
    explicit NameShortener(PlanContext& context) : context_(context) {}

    // False when Stop was requested (the run ends).
    bool run(std::vector<PlanRow>& rows);

    // Gives `row` a short last component when it is longer than `limit` bytes; the new
    // component is returned (empty when the name stays).
    std::string shortenIfLonger(PlanRow& row, std::size_t limit);

    static std::string shortLeaf(std::string_view leaf, int counter);

private:
    PlanContext& context_;
};

} // namespace job
