#pragma once
// A scripted lister: folders with their entries in the order a listing reports them.

#include "job/plan/SourceLister.h"

#include <map>
#include <string>
#include <vector>

namespace jobtest {

struct MemoryEntry {
    std::string name; // relative, "\" separators, folders end in "\"
    std::int64_t size = 0;
    std::time_t modified = 0;
};

class MemoryLister final : public job::SourceLister {
public:
    // A folder item and what a listing of it reports, in that order.
    void addFolder(const std::string& path, std::time_t modified, std::vector<MemoryEntry> entries);
    // A file item inside `folder` (which exists as a folder from then on).
    void addFile(const std::string& folder, const std::string& name, std::int64_t size,
                 std::time_t modified);

    std::optional<job::SourceInfo> probe(const std::string& path) override;
    bool list(const job::ListRequest& request, job::ListSink& sink) override;

private:
    struct Folder {
        std::time_t modified = 0;
        std::vector<MemoryEntry> entries;
    };
    std::map<std::string, Folder> folders_;
    std::map<std::string, job::SourceInfo> files_;
};

} // namespace jobtest
