/*
 * Builds fixed file trees for the benchmarks from a seeded xorshift generator. TreeWriter writes
 * each file it is given with pseudo-random bytes unless a .complete marker already exists under
 * the top folder. Either way it counts files and bytes from the sizes passed in. finish writes the
 * marker only after every file, so an interrupted run writes the tree again.
 */
#include "BenchTree.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

namespace {

// The benchmark tree has 20 x 10 folders of 100 files (20,000 files) and a chain of 12 nested
// folders with 10 files each. It also has three large files of 50, 120 and 200 MiB.
constexpr int kTopFolders = 20;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;
constexpr int kChainDepth = 12;
constexpr int kChainFiles = 10;
constexpr std::uint64_t kMiB = 1024 * 1024;
// The small-file tree has 20 x 100 folders of 95 files, 190,000 files of 0 to 12,288 bytes.
constexpr int kSmallTreeTopFolders = 20;
constexpr int kSmallTreeSubFolders = 100;
constexpr int kSmallTreeFilesPerFolder = 95;
constexpr std::uint64_t kSmallTreeLargestFile = 12 * 1024;

class Random {
public:
    // Or-ing in 1 keeps the state nonzero; a zero state would give zeros forever.
    explicit Random(std::uint64_t seed) : x_(seed | 1) {}
    std::uint64_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }

private:
    std::uint64_t x_;
};

void writeRandomFile(const fs::path& path, std::uint64_t size, Random& random) {
    std::ofstream out(path, std::ios::binary);
    std::vector<std::uint64_t> block(8192);
    while (size > 0) {
        for (auto& word : block)
            word = random.next();
        // Each block is 64 KiB and the last one is cut short: 100,000 bytes are written as 65,536
        // then 34,464.
        const std::uint64_t n = std::min<std::uint64_t>(size, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        size -= n;
    }
}

// Counts every file it is given and, unless the tree is already complete, writes it.
class TreeWriter {
public:
    // ready_ is read once, so a marker from an earlier run makes every file call only count.
    TreeWriter(const fs::path& top, std::uint64_t seed)
        : top_(top), random_(seed), ready_(fs::exists(top / ".complete")) {}

    Random& random() { return random_; }

    void file(const fs::path& path, std::uint64_t size) {
        if (!ready_) {
            fs::create_directories(path.parent_path());
            writeRandomFile(path, size, random_);
        }
        ++summary_.files;
        summary_.bytes += size;
    }

    TreeSummary finish() {
        if (!ready_)
            std::ofstream(top_ / ".complete") << "done\n";
        return summary_;
    }

private:
    fs::path top_;
    Random random_;
    bool ready_;
    TreeSummary summary_;
};

} // namespace

TreeSummary ensureBenchTree(const std::string& root) {
    const fs::path top(root);
    TreeWriter tree(top, 20240601);
    Random& random = tree.random();
    for (int a = 0; a < kTopFolders; ++a) {
        for (int b = 0; b < kSubFolders; ++b) {
            const fs::path folder =
                top / "small" / ("folder " + std::to_string(a)) / ("sub" + std::to_string(b));
            // Sizes run from 0 to 30,000 bytes inclusive.
            for (int i = 0; i < kFilesPerFolder; ++i)
                tree.file(folder / ("file_" + std::to_string(i) + ".dat"), random.next() % 30'001);
        }
    }
    fs::path chain = top / "small" / "chain";
    for (int level = 0; level < kChainDepth; ++level) {
        // Each level nests in the one before, down to level0/level1/.../level11.
        chain /= "level" + std::to_string(level);
        for (int i = 0; i < kChainFiles; ++i)
            tree.file(chain / ("deep_" + std::to_string(i) + ".txt"), random.next() % 4096);
    }
    tree.file(top / "large" / "video_50.bin", 50 * kMiB);
    tree.file(top / "large" / "video_120.bin", 120 * kMiB);
    tree.file(top / "large" / "video_200.bin", 200 * kMiB);
    return tree.finish();
}

TreeSummary ensureSmallFileTree(const std::string& root) {
    const fs::path top(root);
    TreeWriter tree(top, 20261215);
    Random& random = tree.random();
    for (int a = 0; a < kSmallTreeTopFolders; ++a) {
        for (int b = 0; b < kSmallTreeSubFolders; ++b) {
            const fs::path folder =
                top / ("part" + std::to_string(a)) / ("folder" + std::to_string(b));
            for (int i = 0; i < kSmallTreeFilesPerFolder; ++i)
                tree.file(folder / ("note_" + std::to_string(i) + ".txt"),
                          random.next() % (kSmallTreeLargestFile + 1));
        }
    }
    return tree.finish();
}

} // namespace bench
