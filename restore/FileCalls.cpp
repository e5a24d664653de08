/*
 * Supplies the system's implementation for each FileCalls member left empty, so tests can replace
 * single calls and keep the rest. systemOpenBeneath issues openat2 by syscall number, and
 * listSystemFolder lists a folder while keeping errno meaningful for the caller. systemFileCalls
 * builds the all-system set once and shares it.
 */
#include "restore/FileCalls.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace restore {

int systemOpenBeneath(int folder, const char* path, int flags, bool sameMount) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    // BENEATH refuses paths that leave the folder (absolute or ".."), NO_SYMLINKS refuses a link
    // anywhere in the path, and NO_XDEV refuses crossing a mount point.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | (sameMount ? RESOLVE_NO_XDEV : 0);
    return static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
}

namespace {

std::optional<std::vector<ListedEntry>> listSystemFolder(int folder) {
    // A descriptor of its own: the listing moves its position.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return std::nullopt;
    DIR* listing = ::fdopendir(own);
    if (!listing) {
        // close may overwrite errno; the fdopendir error is restored for the caller.
        const int error = errno;
        ::close(own);
        errno = error;
        return std::nullopt;
    }
    std::vector<ListedEntry> entries;
    // readdir returns null both at the end and on error; only a non-zero errno marks an error.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave d_type unfilled; fstatat without following links then decides,
        // so a link to a folder counts as a non-folder.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            isFolder = ::fstatat(own, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(status.st_mode);
        }
        entries.push_back({std::string(name), isFolder});
        // Reset because fstatat may have set errno for an entry, which would look like a readdir
        // error at the end.
        errno = 0;
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return entries;
}

} // namespace

FileCalls withSystemCalls(FileCalls calls) {
    if (!calls.copyRange) {
        // With only write replaced, the in-kernel copy fails with ENOSYS, which FileLibrary takes
        // as a refusal and copies through write, so the replaced write sees every byte.
        if (calls.write)
            calls.copyRange = [](int, off_t*, int, std::size_t) -> ssize_t {
                errno = ENOSYS;
                return -1;
            };
        else
            calls.copyRange = [](int in, off_t* inOffset, int out, std::size_t size) {
                // A null out offset writes at the target's file position and moves it on.
                return ::copy_file_range(in, inOffset, out, nullptr, size, 0);
            };
    }
    if (!calls.write)
        calls.write = [](int fd, const char* data, std::size_t size) {
            return ::write(fd, data, size);
        };
    if (!calls.openBeneath)
        calls.openBeneath = systemOpenBeneath;
    if (!calls.dataSync)
        calls.dataSync = ::fdatasync;
    if (!calls.rename)
        calls.rename = [](int folder, const char* from, const char* to, unsigned flags) {
            return ::renameat2(folder, from, folder, to, flags);
        };
    if (!calls.link)
        calls.link = [](int folder, const char* from, const char* to) {
            return ::linkat(folder, from, folder, to, 0);
        };
    if (!calls.folderSync)
        calls.folderSync = ::fsync;
    if (!calls.openAt)
        calls.openAt = [](int folder, const char* name, int flags, mode_t mode) {
            return ::openat(folder, name, flags, mode);
        };
    if (!calls.statAt)
        calls.statAt = [](int folder, const char* name, struct stat* status) {
            return ::fstatat(folder, name, status, AT_SYMLINK_NOFOLLOW);
        };
    if (!calls.statOpen)
        calls.statOpen = ::fstat;
    if (!calls.unlink)
        calls.unlink = [](int folder, const char* name) {
            return ::unlinkat(folder, name, 0);
        };
    if (!calls.makeFolder)
        calls.makeFolder = ::mkdirat;
    if (!calls.volumeKind)
        calls.volumeKind = [](int fd) -> long {
            struct statfs volume {};
            // -1 on failure, which FileLibrary answers with default volume rules.
            return ::fstatfs(fd, &volume) == 0 ? static_cast<long>(volume.f_type) : -1;
        };
    if (!calls.listFolder)
        calls.listFolder = listSystemFolder;
    return calls;
}

const FileCalls& systemFileCalls() {
    // Built on the first call, with every member the system's.
    static const FileCalls calls = withSystemCalls({});
    return calls;
}

} // namespace restore
