#pragma once
// Reading a tree cold without dropping the whole machine's caches: each file of the tree asks
// the kernel to forget its cached pages (which it does for clean pages of a local file
// system), and a count of the pages still resident tells whether it worked.

#include <cstdint>
#include <string>

namespace bench {

struct Residency {
    std::uint64_t pages = 0;    // pages of the tree's files
    std::uint64_t resident = 0; // of them, in the page cache
};

// Asks the kernel to drop the cached pages of every file below `root`.
void evictTree(const std::string& root);

// How much of the files below `root` is in the page cache.
Residency residencyOf(const std::string& root);

} // namespace bench
