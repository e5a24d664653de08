#pragma once
// Generates a large source tree in memory, in listing order, without holding it: about one
// folder in twenty entries, at most eight levels deep, mostly small files, a few hundred
// larger ones and five files beyond 2 GB. The same count always gives the same tree.

#include "job/plan/SourceLister.h"

namespace bench {

class SyntheticLister final : public job::SourceLister {
public:
    explicit SyntheticLister(long entries) : entries_(entries) {}

    std::optional<job::SourceInfo> probe(const std::string& path) override;
    bool list(const job::ListRequest& request, job::ListSink& sink) override;

    // The bytes of the files listed so far.
    std::int64_t totalBytes() const { return totalBytes_; }

private:
    long entries_;
    std::int64_t totalBytes_ = 0;
};

} // namespace bench
