#pragma once
// The tree the road backs up when it is given none: names in several scripts, folders nested
// deep under long names, empty files and folders, names that differ only in case or in
// trailing dots, a name the backup index cannot hold, and one file too large for two CDs whose
// bytes depend on their position, so a piece swapped, shifted or cut wrongly is caught.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace roadtest {

// Beyond two CDs' room (a CD's capacity less the room the planner keeps free on it), so the
// file is split over three CDs.
inline constexpr std::int64_t kCdRoom = 720'183'296 - 16'777'216;
inline constexpr std::int64_t kLargeFileBytes = 2 * kCdRoom + 3 * 1024 * 1024 + 517;

struct GeneratedTree {
    std::filesystem::path largeFile; // alone in a folder of its own
    std::filesystem::path tree;      // the rest
    // The entries of `tree` (relative paths) whose names the backup index cannot hold.
    std::vector<std::string> unindexable;
    // The empty folders of `tree`, relative.
    std::vector<std::string> emptyFolders;
};

// Writes the tree into `folder`.
GeneratedTree generateTree(const std::filesystem::path& folder);

// A file of `bytes` bytes, every 8-byte word of which holds a mix of its own position.
void writePatternFile(const std::filesystem::path& file, std::int64_t bytes);

} // namespace roadtest
