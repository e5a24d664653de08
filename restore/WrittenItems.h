#pragma once
// The files and folders one restore run wrote below its target, kept for as long as the run
// lasts (across its discs, stops and resumes), so that a file whose name the target's file
// system takes for one of them never replaces it.
//
// Each item is kept under keys of what its volume keeps stable: its device and inode where the
// volume keeps its numbers, else keys made of its place and of its size and modification time
// (WrittenNames). A key names one item at a time: the item written last under it. A key takes
// 12 bytes in a table kept at most three quarters full: at most 32 bytes, about 20 on average.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace restore {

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

    // The row whose item was written last under `key`, if any.
    std::optional<Owner> ownerOf(std::uint64_t key) const;
    // `owner`'s item was written and stands under `key` now.
    void keep(std::uint64_t key, Owner owner);
    bool empty() const { return used_ == 0; }
    std::size_t size() const { return used_; }
    // The memory the items take.
    std::size_t bytes() const;

    // A new run: nothing written yet.
    void clear();

private:
    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<std::uint64_t> keys_;   // 0: a free slot
    std::vector<std::uint32_t> owners_; // row * 256 + depth
    std::size_t used_ = 0;
};

// The finaliser of splitmix64: every input bit moves about half of the output bits. Keys are
// made with it.
std::uint64_t mixedKey(std::uint64_t value);

} // namespace restore
