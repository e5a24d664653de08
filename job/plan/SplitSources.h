#pragma once
// Files that become split sources: a folder on disc named like the file, holding its pieces.
// On a DVD no file may stay whole beyond what its file system records: above 2 GB under
// Joliet (pieces of 1 GiB), from 4 GiB on under UDF (pieces just below 4 GiB).

#include "job/plan/NameShortener.h"
#include "job/plan/PlanContext.h"
#include "job/plan/PlanRow.h"

#include <vector>

namespace job {

class SplitSources {
public:
    explicit SplitSources(PlanContext& context) : context_(context), shortener_(context) {}

    // Splits the files the disc type and file system cannot hold whole. False when Stop was
    // requested (the run ends).
    bool applySizeRule(std::vector<PlanRow>& rows);

    // Turns a file row into a split source and returns the name its pieces take. A leaf too
    // long for a piece name is shortened for the folder and the pieces together.
    std::string makeSplitSource(PlanRow& row);

    // A piece row of `source`.
    static PlanRow piece(const PlanRow& source, const std::string& pieceName, int number,
                         std::int64_t start, std::int64_t size);

private:
    PlanContext& context_;
    NameShortener shortener_;
};

} // namespace job
