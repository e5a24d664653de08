#pragma once
// The restore's file calls over a real folder, made to behave as a volume the test cannot mount
// where it runs: one that renumbers its files (exFAT, FAT, FUSE, network shares: every look at a
// name and every open descriptor shows another inode number, as FUSE gives one per look-up once
// the kernel forgot a file), that folds letter case and, as FAT does, trailing dots (a name
// leads to the entry whose name folds to the same), that refuses renameat2's flags and links,
// and has no openat2. Only the calls the restore makes below its target go through it; the test
// looks at the folder as it is.

#include "restore/FileCalls.h"

#include "base/CaseFold.h"
#include "base/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

namespace restoretest {

struct StandInVolume {
    bool renumbers = true;
    bool foldsCase = false;
    bool dropsTrailingDots = false;

    // The calls; every one not listed stays the system's. The folding works on names of one
    // component, which is all the restore hands these calls when it has no openat2.
    restore::FileCalls calls() const {
        const StandInVolume volume = *this;
        // Every look gives another number, from one counter the calls share.
        const auto looks = std::make_shared<std::atomic<std::uint64_t>>(0);
        const auto renumbered = [volume, looks](struct stat* status) {
            if (volume.renumbers)
                status->st_ino ^= (++*looks) << 40;
        };
        restore::FileCalls calls;
        calls.openBeneath = [](int, const char*, int) {
            errno = ENOSYS;
            return -1;
        };
        calls.openAt = [volume](int folder, const char* name, int flags, mode_t mode) {
            const std::string found = volume.entryFor(folder, name);
            if ((flags & O_CREAT) && (flags & O_EXCL) && found != name && exists(folder, found)) {
                errno = EEXIST;
                return -1;
            }
            return ::openat(folder, found.c_str(), flags, mode);
        };
        calls.statAt = [volume, renumbered](int folder, const char* name, struct stat* status) {
            const int result = ::fstatat(folder, volume.entryFor(folder, name).c_str(), status,
                                         AT_SYMLINK_NOFOLLOW);
            if (result == 0)
                renumbered(status);
            return result;
        };
        calls.statOpen = [renumbered](int fd, struct stat* status) {
            const int result = ::fstat(fd, status);
            if (result == 0)
                renumbered(status);
            return result;
        };
        calls.unlink = [volume](int folder, const char* name) {
            return ::unlinkat(folder, volume.entryFor(folder, name).c_str(), 0);
        };
        calls.makeFolder = [volume](int folder, const char* name, mode_t mode) {
            const std::string found = volume.entryFor(folder, name);
            if (found != name && exists(folder, found)) {
                errno = EEXIST;
                return -1;
            }
            return ::mkdirat(folder, name, mode);
        };
        calls.rename = [volume](int folder, const char* from, const char* to, unsigned flags) {
            if (flags != 0) {
                errno = EINVAL;
                return -1;
            }
            return ::renameat(folder, volume.entryFor(folder, from).c_str(), folder,
                              volume.entryFor(folder, to).c_str());
        };
        calls.link = [](int, const char*, const char*) {
            errno = EPERM;
            return -1;
        };
        calls.volumeKind = [](int) -> long {
            return 0x65735546;
        }; // FUSE
        return calls;
    }

    // The name as the volume compares it.
    std::string folded(std::string_view name) const {
        if (dropsTrailingDots)
            while (!name.empty() && name.back() == '.')
                name.remove_suffix(1);
        return foldsCase ? base::foldCase(name) : std::string(name);
    }

    // The entry of `folder` that `name` leads to: itself when it stands there, else one whose
    // name folds to the same, else `name` (nothing stands there).
    std::string entryFor(int folder, const char* name) const {
        if ((!foldsCase && !dropsTrailingDots) || exists(folder, name))
            return name;
        const std::string wanted = folded(name);
        const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listed < 0)
            return name;
        DIR* entries = ::fdopendir(listed);
        if (!entries) {
            ::close(listed);
            return name;
        }
        std::string found = name;
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view entryName = entry->d_name;
            if (entryName != "." && entryName != ".." && folded(entryName) == wanted) {
                found = entryName;
                break;
            }
        }
        ::closedir(entries);
        return found;
    }

    static bool exists(int folder, const std::string& name) {
        struct stat status {};
        return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    }
};

} // namespace restoretest
