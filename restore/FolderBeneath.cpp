#include "restore/FolderBeneath.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

// The folder `name` in `folder`, never through a link; made first when missing and `create`
// (`made` tells).
base::UniqueFd openComponent(int folder, const QByteArray& name, bool create,
                             const FileCalls& calls, int& error, bool& made) {
    made = false;
    base::UniqueFd fd(calls.openAt(folder, name.constData(), kFolderFlags | O_NOFOLLOW, 0));
    if (!fd && errno == ENOENT && create) {
        // A link or anything else put there meanwhile makes mkdirat fail with EEXIST, and the
        // open below then refuses it as any entry that is no real folder.
        if (calls.makeFolder(folder, name.constData(), 0777) == 0)
            made = true;
        else if (errno != EEXIST) {
            error = errno;
            return {};
        }
        fd.reset(calls.openAt(folder, name.constData(), kFolderFlags | O_NOFOLLOW, 0));
    }
    if (fd)
        return fd;
    error = errno;
    if (error == ENOTDIR || error == ELOOP) {
        // O_NOFOLLOW | O_DIRECTORY answers ENOTDIR for a link too: tell the two apart.
        struct stat st {};
        if (calls.statAt(folder, name.constData(), &st) == 0)
            error = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
    }
    return {};
}

base::UniqueFd walk(int root, QStringView relative, bool create, const FileCalls& calls, int& error,
                    int* existing) {
    base::UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!current) {
        error = errno;
        return {};
    }
    if (existing)
        *existing = 0;
    if (relative.isEmpty())
        return current;
    int standing = 0;
    bool madeOne = false;
    for (const QStringView component : relative.split(u'/')) {
        bool made = false;
        current = openComponent(current.get(), QFile::encodeName(component.toString()), create,
                                calls, error, made);
        if (!current)
            return {};
        madeOne = madeOne || made;
        if (!madeOne)
            ++standing;
    }
    if (existing)
        *existing = standing;
    return current;
}

} // namespace

base::UniqueFd openFolderBeneath(int root, QStringView relative, bool create,
                                 const FileCalls& calls, int& error, int* existing,
                                 bool* onRootMount) {
    if (onRootMount)
        *onRootMount = false;
    if (!isPlainRelativePath(relative)) {
        error = EINVAL;
        return {};
    }
    if (relative.isEmpty()) {
        if (onRootMount)
            *onRootMount = true;
    } else {
        const QByteArray path = QFile::encodeName(relative.toString());
        // First within the root's mount, so that the caller knows the folder's volume without
        // asking it; a mount point on the way is opened as any folder.
        base::UniqueFd fd(calls.openBeneath(root, path.constData(), kFolderFlags, true));
        if (fd) {
            if (onRootMount)
                *onRootMount = true;
        } else if (errno == EXDEV) {
            fd.reset(calls.openBeneath(root, path.constData(), kFolderFlags, false));
        }
        if (fd) {
            if (existing)
                *existing = static_cast<int>(relative.count(u'/')) + 1;
            return fd;
        }
        // No openat2 (ENOSYS, or EPERM from a system-call filter), a rename racing the lookup
        // (EAGAIN), or folders to make: the walk.
        const int failure = errno;
        if (failure != ENOSYS && failure != EPERM && failure != EAGAIN &&
            !(failure == ENOENT && create)) {
            error = failure;
            return {};
        }
    }
    return walk(root, relative, create, calls, error, existing);
}

} // namespace restore
