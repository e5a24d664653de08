#pragma once
// The checked-in seeds of a libFuzzer target, which its mutation test damages too: every file
// of a seed folder below tests/, in name order.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FuzzSeed {
    std::string name;
    std::string bytes;
};

// `folder` is relative to tests/, e.g. "restore/fuzz/seeds/index".
inline std::vector<FuzzSeed> fuzzSeeds(const std::string& folder) {
    const std::filesystem::path root =
        std::filesystem::path(SUITE_TEST_DATA).parent_path() / folder;
    std::vector<FuzzSeed> seeds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.push_back({entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(in), {})});
    }
    if (seeds.empty())
        throw std::runtime_error("no seeds in " + root.string());
    std::sort(seeds.begin(), seeds.end(),
              [](const FuzzSeed& a, const FuzzSeed& b) { return a.name < b.name; });
    return seeds;
}

} // namespace testsupport
