#include "restore/FolderBeneath.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace restore {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A path the restore may reach: components that each name an entry of the folder above.
bool isPlainRelativePath(QStringView relative) {
    if (relative.isEmpty())
        return true;
    for (const QStringView component : relative.split(u'/')) {
        if (component.isEmpty() || component == u"." || component == u".." ||
            component.contains(QChar(u'\0')))
            return false;
    }
    return true;
}

// The folder `name` in `folder`, never through a link; made first when missing and `create`.
base::UniqueFd openComponent(int folder, const QByteArray& name, bool create, int& error) {
    base::UniqueFd fd(::openat(folder, name.constData(), kFolderFlags | O_NOFOLLOW));
    if (!fd && errno == ENOENT && create) {
        // A link or anything else put there meanwhile makes mkdirat fail with EEXIST, and the
        // open below then refuses it as any entry that is no real folder.
        if (::mkdirat(folder, name.constData(), 0777) != 0 && errno != EEXIST) {
            error = errno;
            return {};
        }
        fd.reset(::openat(folder, name.constData(), kFolderFlags | O_NOFOLLOW));
    }
    if (fd)
        return fd;
    error = errno;
    if (error == ENOTDIR || error == ELOOP) {
        // O_NOFOLLOW | O_DIRECTORY answers ENOTDIR for a link too: tell the two apart.
        struct stat st {};
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            error = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
    }
    return {};
}

base::UniqueFd walk(int root, QStringView relative, bool create, int& error) {
    base::UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!current) {
        error = errno;
        return {};
    }
    if (relative.isEmpty())
        return current;
    for (const QStringView component : relative.split(u'/')) {
        current =
            openComponent(current.get(), QFile::encodeName(component.toString()), create, error);
        if (!current)
            return {};
    }
    return current;
}

} // namespace

int systemOpenBeneath(int folder, const char* path, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    return static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
}

base::UniqueFd openFolderBeneath(int root, QStringView relative, bool create,
                                 const OpenBeneathCall& openBeneath, int& error) {
    if (!isPlainRelativePath(relative)) {
        error = EINVAL;
        return {};
    }
    if (!relative.isEmpty() && openBeneath) {
        base::UniqueFd fd(
            openBeneath(root, QFile::encodeName(relative.toString()).constData(), kFolderFlags));
        if (fd)
            return fd;
        // No openat2 (ENOSYS, or EPERM from a system-call filter), a rename racing the lookup
        // (EAGAIN), or folders to make: the walk.
        const int failure = errno;
        if (failure != ENOSYS && failure != EPERM && failure != EAGAIN &&
            !(failure == ENOENT && create)) {
            error = failure;
            return {};
        }
    }
    return walk(root, relative, create, error);
}

} // namespace restore
