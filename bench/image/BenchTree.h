#pragma once
// The generated source trees of the image benchmark, made once and reused by later runs: the
// bench tree (about 20,000 small files in nested folders and three large files) and the
// small-file tree (190,000 files of 0 to 12 KB in 2,000 folders).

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

// Makes the small-file tree under `root` unless a finished one is there: 20 top folders of 100
// folders each, 95 files of 0 to 12 KB in every one of those.
TreeSummary ensureSmallFileTree(const std::string& root);

} // namespace bench
