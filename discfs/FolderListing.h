#pragma once
// The entries of one folder on a disc, with an index by name: a look-up costs the same in a
// folder of 40 entries as in one of 190,000. It answers as a scan in the disc's order would:
// the first entry whose name is the wanted one byte for byte, else the first that matches it
// after case folding (nameMatches).

#include "discfs/DirectoryEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace discfs {

class FolderListing {
public:
    explicit FolderListing(std::vector<DirectoryEntry> entries);

    // In the order of the disc.
    const std::vector<DirectoryEntry>& entries() const { return entries_; }

    // The entry answering to the path component `wanted`; null when none does.
    const DirectoryEntry* find(std::string_view wanted) const;

private:
    // The first position in `order` (sorted by key, then position) whose key is `key`.
    template <class KeyOf>
    const DirectoryEntry* first(const std::vector<std::uint32_t>& order, std::string_view key,
                                KeyOf keyOf) const;

    std::vector<DirectoryEntry> entries_;
    std::vector<std::string> foldedNames_;    // by position
    std::vector<std::uint32_t> byName_;       // positions sorted by name, then position
    std::vector<std::uint32_t> byFoldedName_; // positions sorted by folded name, then position
};

} // namespace discfs
