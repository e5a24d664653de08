#pragma once
// The file lister over the local file system.
//
// Pre-order: a folder is reported before its contents, the entries of one folder sorted by
// name (ASCII letters ignoring case, then bytewise), so a plan does not depend on the order
// the file system happens to return. Symbolic links are followed to files only; links to
// folders met below the base are left out (no cycles, no second copy of a tree). FIFOs,
// sockets and devices are never listed. A folder whose name cannot stand in the index is
// reported (flagged) but not descended.

#include "job/plan/SourceLister.h"

namespace job {

class DiskLister final : public SourceLister {
public:
    std::optional<SourceInfo> probe(const std::string& path) override;
    bool list(const ListRequest& request, ListSink& sink) override;
};

} // namespace job
