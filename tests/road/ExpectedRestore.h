#pragma once
// What a restore of one backed-up item gives back, worked out from the source as the planner's
// rules leave entries out: names the backup index cannot hold (and what is below them); FIFOs,
// sockets and devices; links to folders, which are not followed (links to files are, and their
// target's bytes come back); empty folders, nested ones included, when the setting leaves them
// out. Each entry left out is kept with its reason, for the report the road writes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace roadtest {

struct ItemRules {
    bool excludeEmptyFolders = true;
    // A folder item restores as a folder of its name, or as its contents.
    bool keepTopFolder = false;
};

struct ExpectedRestore {
    std::map<std::string, std::string> tree; // as restoretest::treeBelow gives it
    std::vector<std::string> leftOut;        // "reason: path"
    std::vector<std::string> unindexable;    // source paths of the names the planner asks about
    long long entries = 0;                   // files and folders below the item
    long long bytes = 0;                     // of the files kept
};

ExpectedRestore expectedFrom(const std::filesystem::path& item, const ItemRules& rules);

} // namespace roadtest
