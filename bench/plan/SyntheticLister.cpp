/*
 * Streams a generated tree to the sink one entry at a time. Every twentieth entry is a folder, and
 * the entries after it go inside it. Sizes come from a fixed-seed generator, so the same count
 * always gives the same names, sizes and order. Only the open folders are held, as offsets into
 * the name and path strings.
 */
#include "SyntheticLister.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr std::time_t kModified = 1'600'000'000;
constexpr int kMaxDepth = 8;

// A small deterministic generator (64-bit LCG), so runs compare.
class Random {
public:
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Returns the upper 31 bits, because the low bits of an LCG repeat with short periods.
        return state_ >> 33;
    }
    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t state_ = 42;
};

} // namespace

std::optional<job::SourceInfo> SyntheticLister::probe(const std::string&) {
    return job::SourceInfo{true, 0, kModified};
}

bool SyntheticLister::list(const job::ListRequest& request, job::ListSink& sink) {
    Random random;
    std::vector<std::size_t> nameMarks; // where each open folder's name starts
    std::string name;                   // relative, "\" separators
    std::string path = request.baseFolder;
    std::vector<std::size_t> pathMarks;
    char leaf[32];
    long bigFiles = 0;
    for (long i = 0; i < entries_; ++i) {
        // Entries 19, 39, 59 and so on are folders; all others are files.
        const bool folder = i % 20 == 19;
        if (folder) {
            // Back out to a random ancestor now and then, so the tree spreads as well as
            // deepens.
            if (nameMarks.size() >= kMaxDepth || random.below(3) == 0) {
                const std::size_t keep = random.below(nameMarks.size() + 1);
                while (nameMarks.size() > keep) {
                    name.resize(nameMarks.back());
                    nameMarks.pop_back();
                    path.resize(pathMarks.back());
                    pathMarks.pop_back();
                }
            }
            std::snprintf(leaf, sizeof leaf, "folder%06ld", i);
        } else {
            std::snprintf(leaf, sizeof leaf, "file%07ld.dat", i);
        }
        const std::size_t nameMark = name.size();
        const std::size_t pathMark = path.size();
        name += leaf;
        path += '/';
        path += leaf;
        std::int64_t size = 0;
        if (!folder) {
            const std::uint64_t kind = random.below(1000);
            // This holds at i = 100,000, 300,000, 500,000, 700,000 and 900,000, all of them file
            // entries. The kind value is drawn first in every case, so the random sequence does
            // not depend on this branch.
            if (i % 200'000 == 100'000 && bigFiles < 5) {
                size = 3'000'000'000;
                ++bigFiles;
            } else if (kind < 950) {
                size = static_cast<std::int64_t>(random.below(32'768));
            } else if (kind < 999) {
                size = 32'768 + static_cast<std::int64_t>(random.below(2'000'000));
            } else {
                size = 1'000'000 + static_cast<std::int64_t>(random.below(40'000'000));
            }
            // Adds to a total that list never resets, so a second call counts its files on top of
            // the first.
            totalBytes_ += size;
        } else {
            // A folder's name ends in a backslash, and its children's names are appended after it.
            name += '\\';
        }
        job::ListedEntry entry;
        entry.name = name;
        entry.sourcePath = path;
        entry.size = size;
        entry.modified = kModified + i;
        entry.folder = folder;
        // An abort from the sink ends the listing early but still reports success.
        if (sink.onEntry(entry) == job::ListControl::Abort)
            return true;
        // A folder stays open, and its marks are kept so a later backing out can trim to them. A
        // file's name is trimmed away at once.
        if (folder) {
            nameMarks.push_back(nameMark);
            pathMarks.push_back(pathMark);
        } else {
            name.resize(nameMark);
            path.resize(pathMark);
        }
    }
    return true;
}

} // namespace bench
