#pragma once
// What one stat of a file tells about whether it changed: its device, inode, size and
// modification and status-change times. The collection of a differential backup takes it
// from the stat it lists the file with, so the archive store needs no stat of its own.

#include <sys/stat.h>

#include <cstdint>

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

private:
    static std::int64_t nanoseconds(const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

} // namespace base
