#pragma once
// One entry of a directory on a disc, as the reader shows it.

#include <cstdint>
#include <string>
#include <vector>

namespace discfs {

// A run of bytes on the disc: from the start of `sector`, `length` bytes.
struct DiscExtent {
    std::uint32_t sector = 0;
    std::uint32_t length = 0;

    friend bool operator==(const DiscExtent&, const DiscExtent&) = default;
};

struct DirectoryEntry {
    std::string name; // UTF-8; "" for the root
    bool isFolder = false;
    std::uint64_t size = 0;       // bytes of a file; 0 for a folder
    std::int64_t modifiedUtc = 0; // seconds since 1970 UTC; 0 when the disc records none
    // A file's data in order (a file of 4 GiB or more takes several), a folder's directory.
    std::vector<DiscExtent> extents;
    bool interleaved = false; // recorded in interleaved units, which the reader cannot read
    // Set by a look-up that found the entry, or a folder on its path, by a looser rule than its
    // recorded name (DiscNames): the loose key of a disc without Joliet names, or a Joliet name
    // without its version suffix.
    bool looseMatch = false;
};

} // namespace discfs
