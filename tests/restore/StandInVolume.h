#pragma once
// The restore's file calls over a real folder, made to behave as a volume the test cannot mount
// where it runs: one that renumbers its files (exFAT, FAT, FUSE, network shares: every look at a
// name and every open descriptor shows another inode number, as FUSE gives one per look-up once
// the kernel forgot a file), that refuses renameat2's flags and links, and has no openat2; and,
// when asked, one that takes names for one as exFAT and FAT do: letter case by an upcase table,
// trailing dots, short (8.3) names. How it compares names is written here from what those
// volumes do, never taken from the code under test. Only the calls the restore makes below its
// target go through it; the test looks at the folder as it is.

#include "restore/FileCalls.h"

#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace restoretest {

struct StandInVolume {
    bool renumbers = true;
    // Letter case, as exFAT's upcase table (and FAT's) folds it: a name leads to the entry whose
    // name is the same once upcased.
    bool foldsCase = false;
    // FAT: "x.txt." is "x.txt".
    bool dropsTrailingDots = false;
    // FAT: every name that is no 8.3 name also answers to the short name the volume gave it
    // when it was made ("longfilename.txt" to "LONGFI~1.TXT"); a name renamed onto a short name
    // lands on the long entry.
    bool shortNames = false;

    // The code point as the volume upcases it: ASCII and Latin-1 letters, and the letters of the
    // tests as an exFAT volume answered them (ạ is Ạ, ǆ is Ǆ, ａ is Ａ; ǅ, ı and ſ stay apart from
    // Ǆ, I and S). Every other code point is its own.
    static char32_t upcased(char32_t c) {
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            return c - 0x20;
        if (c >= 0xFF41 && c <= 0xFF5A) // fullwidth a to z
            return c - 0x20;
        switch (c) {
        case 0x1EA1: // ạ
            return 0x1EA0;
        case 0x01C6: // ǆ
            return 0x01C4;
        default:
            return c;
        }
    }

    // The name as the volume compares it.
    std::string folded(std::string_view name) const {
        if (dropsTrailingDots)
            while (!name.empty() && name.back() == '.')
                name.remove_suffix(1);
        if (!foldsCase)
            return std::string(name);
        std::u32string upper;
        for (const char32_t c :
             QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdU32String())
            upper.push_back(upcased(c));
        return QString::fromStdU32String(upper).toStdString();
    }

    // The short name FAT gives `name` among the short names `taken` in its folder: the name
    // itself, upcased, where it is an 8.3 name; else six letters of its stem, "~", the first
    // free number, and three letters of its extension.
    static std::string shortNameOf(const std::string& name, const std::vector<std::string>& taken) {
        const auto upper = [](std::string_view part) {
            std::string out;
            for (const char c : part)
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("~_-!#$%&'()@^`{}").find(c) != std::string_view::npos)
                    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
            return out;
        };
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string extension =
            dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
        const bool isShort = !name.empty() && name[0] != '.' && stem.size() <= 8 &&
                             extension.size() <= 3 && upper(stem).size() == stem.size() &&
                             upper(extension).size() == extension.size() &&
                             stem.find('.') == std::string::npos;
        if (isShort)
            return upper(stem) + (extension.empty() ? "" : "." + upper(extension));
        const std::string base = upper(stem).substr(0, 6);
        const std::string ext = upper(extension).substr(0, 3);
        for (int n = 1;; ++n) {
            const std::string candidate =
                base + "~" + std::to_string(n) + (ext.empty() ? "" : "." + ext);
            bool used = false;
            for (const std::string& other : taken)
                used = used || other == candidate;
            if (!used)
                return candidate;
        }
    }

    // The short names given in each folder (by the folder's path): entry name to short name.
    struct ShortNames {
        std::mutex lock;
        std::map<std::string, std::map<std::string, std::string>> byFolder;
    };

    // The calls; every one not listed stays the system's. The folding works on names of one
    // component, which is all the restore hands these calls when it has no openat2.
    restore::FileCalls calls() const {
        const StandInVolume volume = *this;
        // Every look gives another number, from one counter the calls share.
        const auto looks = std::make_shared<std::atomic<std::uint64_t>>(0);
        const auto shorts = std::make_shared<ShortNames>();
        const auto renumbered = [volume, looks](struct stat* status) {
            if (volume.renumbers)
                status->st_ino ^= (++*looks) << 40;
        };
        // An entry made under `name`, or renamed to it, gets its short name.
        const auto named = [volume, shorts](int folder, const std::string& name) {
            if (!volume.shortNames)
                return;
            const std::lock_guard<std::mutex> guard(shorts->lock);
            std::map<std::string, std::string>& given = shorts->byFolder[pathOf(folder)];
            given.erase(name);
            std::vector<std::string> taken;
            for (const auto& [entry, shortName] : given)
                taken.push_back(shortName);
            given[name] = shortNameOf(name, taken);
        };
        const auto gone = [volume, shorts](int folder, const std::string& name) {
            if (!volume.shortNames)
                return;
            const std::lock_guard<std::mutex> guard(shorts->lock);
            shorts->byFolder[pathOf(folder)].erase(name);
        };
        const auto entryFor = [volume, shorts](int folder, const char* name) {
            return volume.entryFor(folder, name, *shorts);
        };
        restore::FileCalls calls;
        calls.openBeneath = [](int, const char*, int, bool) {
            errno = ENOSYS;
            return -1;
        };
        calls.openAt = [entryFor, named](int folder, const char* name, int flags, mode_t mode) {
            const std::string found = entryFor(folder, name);
            const bool existed = exists(folder, found);
            if ((flags & O_CREAT) && (flags & O_EXCL) && found != name && existed) {
                errno = EEXIST;
                return -1;
            }
            const int fd = ::openat(folder, found.c_str(), flags, mode);
            if (fd >= 0 && !existed)
                named(folder, found);
            return fd;
        };
        calls.statAt = [entryFor, renumbered](int folder, const char* name, struct stat* status) {
            const int result =
                ::fstatat(folder, entryFor(folder, name).c_str(), status, AT_SYMLINK_NOFOLLOW);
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
        calls.unlink = [entryFor, gone](int folder, const char* name) {
            const std::string found = entryFor(folder, name);
            const int result = ::unlinkat(folder, found.c_str(), 0);
            if (result == 0)
                gone(folder, found);
            return result;
        };
        calls.makeFolder = [entryFor, named](int folder, const char* name, mode_t mode) {
            const std::string found = entryFor(folder, name);
            if (found != name && exists(folder, found)) {
                errno = EEXIST;
                return -1;
            }
            const int result = ::mkdirat(folder, name, mode);
            if (result == 0)
                named(folder, name);
            return result;
        };
        calls.rename = [entryFor, named, gone](int folder, const char* from, const char* to,
                                               unsigned flags) {
            if (flags != 0) {
                errno = EINVAL;
                return -1;
            }
            const std::string source = entryFor(folder, from);
            const std::string target = entryFor(folder, to);
            const bool landsOnEntry = exists(folder, target);
            const int result = ::renameat(folder, source.c_str(), folder, target.c_str());
            if (result == 0) {
                gone(folder, source);
                if (!landsOnEntry)
                    named(folder, target);
            }
            return result;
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

    // The entry of `folder` that `name` leads to: itself when it stands there, else one whose
    // name the volume takes for the same, else `name` (nothing stands there).
    std::string entryFor(int folder, const char* name, ShortNames& shorts) const {
        if ((!foldsCase && !dropsTrailingDots && !shortNames) || exists(folder, name))
            return name;
        const std::string wanted = folded(name);
        if (foldsCase || dropsTrailingDots) {
            for (const std::string& entry : entriesOf(folder))
                if (folded(entry) == wanted)
                    return entry;
        }
        if (shortNames) {
            const std::lock_guard<std::mutex> guard(shorts.lock);
            for (const auto& [entry, shortName] : shorts.byFolder[pathOf(folder)])
                if (folded(shortName) == wanted && exists(folder, entry))
                    return entry;
        }
        return name;
    }

    static std::vector<std::string> entriesOf(int folder) {
        std::vector<std::string> names;
        const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listed < 0)
            return names;
        DIR* entries = ::fdopendir(listed);
        if (!entries) {
            ::close(listed);
            return names;
        }
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view entryName = entry->d_name;
            if (entryName != "." && entryName != "..")
                names.emplace_back(entryName);
        }
        ::closedir(entries);
        return names;
    }

    // The folder open as `folder`, by its path, as the kernel names it.
    static std::string pathOf(int folder) {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
        return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
    }

    static bool exists(int folder, const std::string& name) {
        struct stat status {};
        return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    }
};

} // namespace restoretest
