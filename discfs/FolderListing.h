#pragma once
// The entries of one folder on a disc, with an index by name: a look-up costs the same in a
// folder of 40 entries as in one of 190,000. It answers to a path component as DiscNames says:
// the first entry recorded under that very name, else the first recorded under its dot-rule
// name when that is a file; else, with Joliet names, the same two without an entry's version
// suffix; else, with plain ISO 9660 names, the entry whose loose key is the component's, unless
// entries of two recorded names share that key.

#include "discfs/DirectoryEntry.h"
#include "discfs/RecordName.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace discfs {

class FolderListing {
public:
    // `names`: how the disc recorded them, which sets the looser rules a look-up may use.
    FolderListing(std::vector<DirectoryEntry> entries, NameEncoding names);

    // In the order of the disc.
    const std::vector<DirectoryEntry>& entries() const { return entries_; }

    struct Found {
        const DirectoryEntry* entry = nullptr; // null when nothing answers
        bool loose = false; // found by a looser rule: the loose key, or without a version
    };

    // The entry answering to the path component `wanted`.
    Found find(std::string_view wanted) const;

private:
    // The first entry in disc order recorded as `name`; null when none is.
    const DirectoryEntry* firstNamed(std::string_view name) const;
    // The first entry in disc order recorded as `name` and a version suffix; null when none is.
    const DirectoryEntry* firstVersionOf(std::string_view name) const;

    // The entries of one loose key: the first in disc order, and whether entries recorded
    // under another name share the key (then the key finds nothing).
    struct LooseKey {
        std::string key;
        std::uint32_t first = 0;
        bool shared = false;
    };
    // An entry recorded with a version suffix, by its name without it.
    struct Versioned {
        std::string name;
        std::uint32_t position = 0;
    };

    std::vector<DirectoryEntry> entries_;
    std::vector<std::uint32_t> byName_; // positions sorted by name, then position
    std::vector<LooseKey> looseKeys_;   // sorted by key; empty with Joliet names
    std::vector<Versioned> versioned_;  // sorted by name, then position; empty without Joliet
};

} // namespace discfs
