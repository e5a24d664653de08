#pragma once
// The source tree the independent readers check our images against: non-ASCII, long and
// dot-less names, deep and empty folders, empty and MiB-sized files, sizes around a sector, and
// names whose first twelve characters collide in the ISO tree. Plus reading an extracted tree
// back for comparison.

#include "TempFolder.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// Deterministic bytes that differ from file to file.
std::string patternBytes(std::size_t size, int seed);

class FixtureTree {
public:
    explicit FixtureTree(TempFolder& temp);

    const std::string& root() const { return root_; }
    // Relative paths ("/"-separated) and contents of every file, and every folder.
    const std::map<std::string, std::string>& files() const { return files_; }
    const std::set<std::string>& dirs() const { return dirs_; }

    // The names readers show in the ISO 9660 tree (short names upper-cased, the trailing dot
    // of the dot rule dropped as readers drop it), one per entry: duplicates stay.
    std::vector<std::string> isoListing() const;

private:
    void add(TempFolder& temp, const std::string& path, const std::string& content);

    std::string root_;
    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
};

// A tree as an extractor left it: file contents by relative path, and the folders.
struct ExtractedTree {
    std::map<std::string, std::string> files;
    std::set<std::string> dirs;
};

// The whole content of a file ("" when it cannot be read).
std::string fileText(const std::string& path);

// Reads `root` back; a file name ending in "." loses that dot (the dot rule's, kept by some
// readers).
ExtractedTree readExtractedTree(const std::string& root);

// Each path component cut to `units` UTF-16 units, as a reader with a name limit shows it.
std::string cutComponents(const std::string& path, std::size_t units);

} // namespace testing_support
