#pragma once
// What one stat of a file tells about it, and the rule by which two stats are the same file
// unchanged.
//
// A file changed when its size, modification time or status-change time (nanoseconds)
// differ: a write, a truncation, a new link or a rename of the file moves its status-change
// time, so a file put in the place of another has one of its own. Device and inode numbers
// are not part of that rule: exFAT, FAT, FUSE and network volumes number a file anew when the
// kernel forgets it, and a removable volume comes back under another device number at every
// mount. Which file a name leads to is told by them only where the volume keeps them
// (base::VolumeRules).
//
// The collection of a differential backup takes the stamp from the stat it lists the file
// with, so the archive store needs no stat of its own, and the plan keeps its digest, so that
// the file's mark is cleared only while it is as collected.

#include <sys/stat.h>

#include <cstdint>
#include <initializer_list>

namespace base {

struct FileStamp {
    std::int64_t device = 0;
    std::int64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds

    static FileStamp of(const struct stat& st) {
        return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
                static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim),
                nanoseconds(st.st_ctim)};
    }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // True when the file is as it was at `earlier`: the same size, modification and
    // status-change time, whatever numbers the volume gave it.
    bool unchangedSince(const FileStamp& earlier) const {
        return size == earlier.size && modified == earlier.modified && changed == earlier.changed;
    }

    // What unchangedSince compares, folded into 64 bits, never 0, for a plan that holds one per
    // file of a million: two stamps that differ there give the same digest with a chance of
    // 2^-64.
    std::uint64_t digest() const {
        std::uint64_t folded = 0x9E3779B97F4A7C15u;
        for (const std::int64_t field : {size, modified, changed})
            folded = mixed(folded ^ static_cast<std::uint64_t>(field));
        return folded == 0 ? 1 : folded;
    }

private:
    // The finaliser of splitmix64: a bijection in which every input bit moves about half of
    // the output bits.
    static std::uint64_t mixed(std::uint64_t value) {
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
        return value ^ (value >> 31);
    }
    static std::int64_t nanoseconds(const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

} // namespace base
