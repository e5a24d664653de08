#pragma once
// The system calls through which the restore reaches its target: every name it makes, opens,
// looks at, renames or removes below the target folder, every write and flush, and what it asks
// of the target's volume. An empty call is the system's. Tests replace them to fill the disk,
// take openat2 away, see the order of the calls, or stand in for a volume the test cannot mount
// (one that renumbers its files, or folds names).

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace restore {

// The one write call the library makes, replaceable so that tests can fill the disk.
using WriteCall = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// copy_file_range from `in` at *inOffset (moved on) to `out` at its file position.
using CopyRangeCall = std::function<ssize_t(int in, off_t* inOffset, int out, std::size_t size)>;

// openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, and RESOLVE_NO_XDEV when `sameMount`: a
// descriptor, or -1 with errno (ENOSYS where the kernel has no openat2, EXDEV when the path
// crosses a mount point and `sameMount`).
using OpenBeneathCall = std::function<int(int folder, const char* path, int flags, bool sameMount)>;

// The system's openat2.
int systemOpenBeneath(int folder, const char* path, int flags, bool sameMount);

// One entry of a folder's listing, as the folder lists it.
struct ListedEntry {
    std::string name;
    bool folder = false;
};

struct FileCalls {
    WriteCall write = {};
    // Native sources are copied in the kernel where both file systems allow it; otherwise (and
    // always when only `write` is replaced, so that it sees every byte) through `write`.
    CopyRangeCall copyRange = {};
    OpenBeneathCall openBeneath = {};
    std::function<int(int fd)> dataSync = {}; // fdatasync
    // renameat2 from one name to another in the same folder, with its flags
    std::function<int(int folder, const char* from, const char* to, unsigned flags)> rename = {};
    // linkat from one name to another in the same folder
    std::function<int(int folder, const char* from, const char* to)> link = {};
    std::function<int(int folder)> folderSync = {}; // fsync of the folder
    // openat of a name in a folder (files, and the folders of a path walked one by one)
    std::function<int(int folder, const char* name, int flags, mode_t mode)> openAt = {};
    // fstatat of a name in a folder, never through a link at its end
    std::function<int(int folder, const char* name, struct stat* status)> statAt = {};
    // fstat of an open file or folder
    std::function<int(int fd, struct stat* status)> statOpen = {};
    // unlinkat of a file's name
    std::function<int(int folder, const char* name)> unlink = {};
    // mkdirat
    std::function<int(int folder, const char* name, mode_t mode)> makeFolder = {};
    // statfs's f_type of the volume that holds the open file or folder; -1 when it cannot be
    // read
    std::function<long(int fd)> volumeKind = {};
    // The entries of the open folder, "." and ".." left out; nothing (errno set) when it cannot
    // be read
    std::function<std::optional<std::vector<ListedEntry>>(int folder)> listFolder = {};
};

// `calls` with every empty call filled with the system's.
FileCalls withSystemCalls(FileCalls calls);

// The system's calls, for what is done without a library's calls at hand.
const FileCalls& systemFileCalls();

} // namespace restore
