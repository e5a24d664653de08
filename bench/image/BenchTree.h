#pragma once
// The generated source tree of the image benchmark: about 20,000 small files in nested folders
// and three large files, made once and reused by later runs.

#include <cstdint>
#include <string>

namespace bench {

struct TreeSummary {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Makes the tree under `root` unless a finished one is there: `small/` with the small files in
// 20 x 10 folders and a 12-level chain, `large/` with files of 50, 120 and 200 MiB.
TreeSummary ensureBenchTree(const std::string& root);

} // namespace bench
