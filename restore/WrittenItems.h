#pragma once
// The files and folders one restore run wrote below its target, kept for as long as the run
// lasts (across its discs, stops and resumes), so that a file whose name the target's file
// system takes for one of them never replaces it. On a volume that folds letter case or
// trailing dots (exFAT, FAT, a case-insensitive folder, most network shares) two names of the
// index can be one name on the target.
//
// Each item is kept under a key of what its volume keeps stable: its device and inode where the
// volume keeps its numbers, else its place below the target folder, folded as the volume folds
// names. A key names one item at a time: the item written last under it is the one there. An
// item takes 12 bytes in a table kept at most three quarters full: at most 32 bytes, about 20
// on average, per file or folder written.

#include <QStringView>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace restore {

// How a volume folds the names of its files: a name spelled otherwise leads to the same file.
struct NameFolding {
    bool letterCase = false;   // "README.TXT" is "Readme.txt"
    bool trailingDots = false; // "x.txt." is "x.txt"

    friend bool operator==(const NameFolding&, const NameFolding&) = default;
};

class WrittenItems {
public:
    // What was written: the item of a row of the restore tree (depth 0), or the folder made of
    // the first `depth` components of the row's place below the target folder.
    struct Owner {
        int row = 0;
        int depth = 0;

        friend bool operator==(const Owner&, const Owner&) = default;
    };
    // Rows and depths beyond these are not kept (an index holds far fewer rows).
    static constexpr int kRowLimit = 1 << 24;
    static constexpr int kDepthLimit = 255;

    // The key of a file or folder by its device and inode, on a volume that keeps them.
    static std::uint64_t numberKey(dev_t device, ino_t inode);
    // The key of a file or folder by its place below the target folder ("a/b/name", "a/b" for
    // a folder) on the volume `device`, folded as that volume folds names.
    static std::uint64_t placeKey(dev_t device, QStringView relativePath, NameFolding folding);

    // The row whose item was written last under `key`, if any.
    std::optional<Owner> ownerOf(std::uint64_t key) const;
    // `owner`'s item was written and stands under `key` now.
    void keep(std::uint64_t key, Owner owner);
    bool empty() const { return used_ == 0; }
    std::size_t size() const { return used_; }
    // The memory the items take.
    std::size_t bytes() const;

    // How the volume `device` folds names, once the run found it out.
    std::optional<NameFolding> foldingOf(dev_t device) const;
    void setFolding(dev_t device, NameFolding folding);

    // A new run: nothing written yet.
    void clear();

private:
    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<std::uint64_t> keys_;   // 0: a free slot
    std::vector<std::uint32_t> owners_; // row * 256 + depth
    std::size_t used_ = 0;
    std::vector<std::pair<dev_t, NameFolding>> foldings_; // one per volume written to
};

} // namespace restore
