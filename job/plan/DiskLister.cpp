/*
 * Lists a local folder tree for the `SourceLister` interface. `Walk` holds two growing strings,
 * the native path and the relative name. `report` extends both for each child and cuts them back
 * afterwards, so the recursion shares one buffer. `listFolder` reads a folder's children (or one
 * exactly named child), sorts them and reports each one; `report` passes the entry to the sink and
 * descends into folders. `list` returns false only when the base folder cannot be read. Unreadable
 * subfolders are reported to the sink without changing that result, and a sink's Abort stops the
 * walk.
 */
#include "job/plan/DiskLister.h"

#include "base/MaskMatcher.h"
#include "job/plan/DiscPath.h"
#include "job/plan/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace job {

namespace {

// `closedir` also closes the descriptor given to `fdopendir`.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Holds a descriptor and closes it only when it is not negative, so a failed open's -1 can be
// held. Copying is deleted, so each descriptor is closed once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// One entry's kind and stat data, kept until it becomes a `ListedEntry`.
struct Child {
    std::string name;
    std::int64_t size = 0;
    std::time_t modified = 0;
    std::uint32_t attributes = 0;
    bool folder = false;
    base::FileStamp stamp;
};

// Compares ASCII letters folded to lower case as unsigned bytes, and orders a shorter prefix
// first. Names equal after folding fall back to a bytewise order. For example, "a" sorts before
// "B", and "Abc" sorts before "abc".
bool lessByName(const Child& a, const Child& b) {
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a.name[i]);
        auto cb = static_cast<unsigned char>(b.name[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.name < b.name;
}

// A "*" mask matches without calling `matchesMask`; an empty list matches nothing.
bool matchesAny(const std::vector<std::string>& masks, std::string_view name) {
    for (const std::string& mask : masks) {
        if (mask == "*" || base::matchesMask(name, mask))
            return true;
    }
    return false;
}

// The compressed flag of an inode, where the file system keeps one.
bool isCompressed(int dirFd, const std::string& name, bool followLink) {
    // `O_NOFOLLOW` is left out only for an entry reached through a link, so the flags read are
    // those of the link's target file.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
    const FileDescriptor fd(openat(dirFd, name.c_str(), flags));
    if (fd.get() < 0)
        return false;
    int inodeFlags = 0;
    // An `ioctl` failure, for example on a file system that keeps no flags, counts as not
    // compressed.
    if (ioctl(fd.get(), FS_IOC_GETFLAGS, &inodeFlags) != 0)
        return false;
    return (inodeFlags & FS_COMPR_FL) != 0;
}

class Walk {
public:
    Walk(const ListRequest& request, ListSink& sink) : request_(request), sink_(sink) {
        // With no include masks, or with any "*" among them, every file passes the include test.
        includeAll_ = request.includeMasks.empty() ||
                      std::find(request.includeMasks.begin(), request.includeMasks.end(), "*") !=
                          request.includeMasks.end();
    }

    // False when the base folder cannot be read.
    bool run() {
        // `relativeName_` starts empty, so entry names are relative to the base folder.
        nativePath_ = request_.baseFolder;
        bool readable = true;
        listFolder(true, readable);
        return readable;
    }

private:
    // Returns false when the listing was aborted.
    bool listFolder(bool isBase, bool& readable) {
        std::vector<Child> children;
        // `errno` still holds the failing call's error here. An unreadable folder does not abort
        // the listing.
        if (!readChildren(isBase, children)) {
            readable = false;
            sink_.onUnreadableFolder(nativePath_, errno);
            return true;
        }
        std::sort(children.begin(), children.end(), lessByName);
        for (const Child& child : children) {
            if (!report(child))
                return false;
        }
        return true;
    }

    bool readChildren(bool isBase, std::vector<Child>& children) {
        if (request_.exactName)
            return readExactChild(children);
        // Only the base folder may be opened through a link.
        const int openFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isBase ? 0 : O_NOFOLLOW);
        const int fd = open(nativePath_.c_str(), openFlags);
        if (fd < 0)
            return false;
        DirHandle dir(fdopendir(fd));
        // Without a `DIR`, the descriptor is closed here. `errno` is saved across `close` so the
        // caller reports `fdopendir`'s error.
        if (!dir) {
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        // `readdir` returns null both at the end and on error; only `errno` tells them apart, so
        // it is cleared before each call.
        errno = 0;
        while (const dirent* item = readdir(dir.get())) {
            const std::string_view name(item->d_name);
            if (name == "." || name == "..")
                continue;
            Child child;
            child.name = std::string(name);
            if (describe(dirfd(dir.get()), child))
                children.push_back(std::move(child));
            // Cleared again because `describe`'s `fstatat` may have set it.
            errno = 0;
        }
        return errno == 0;
    }

    // A file item is looked up by its name: the folder is not read (a play list's thousand
    // songs from one folder would read it a thousand times) and needs only search access.
    bool readExactChild(std::vector<Child>& children) {
        const FileDescriptor dir(open(nativePath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            return false;
        const std::string& name = *request_.exactName;
        // A name that is not one entry of this folder gives no child, but the folder still counts
        // as readable.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            return true;
        Child child;
        child.name = name;
        if (describe(dir.get(), child))
            children.push_back(std::move(child));
        return true;
    }

    // Fills kind, size, time and attributes; false for entries that are never listed.
    bool describe(int dirFd, Child& child) const {
        struct stat st {};
        // The entry itself is examined first, without following a link.
        if (fstatat(dirFd, child.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        bool viaLink = false;
        if (S_ISLNK(st.st_mode)) {
            // A link is kept only when it leads to a regular file. Links to folders and dangling
            // links are dropped.
            if (fstatat(dirFd, child.name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
                return false;
            viaLink = true;
        }
        if (S_ISDIR(st.st_mode)) {
            child.folder = true;
            child.attributes |= kAttrDirectory;
        } else if (S_ISREG(st.st_mode)) {
            child.size = st.st_size;
        } else {
            return false;
        }
        child.modified = st.st_mtim.tv_sec;
        child.stamp = base::FileStamp::of(st);
        // Read-only means the owner's write bit is clear.
        if ((st.st_mode & S_IWUSR) == 0)
            child.attributes |= kAttrReadOnly;
        // Names are never empty here: `readdir` names and the exact name are both checked.
        if (child.name.front() == '.')
            child.attributes |= kAttrHidden;
        // The compressed flag costs an open and an `ioctl` per entry, so it is read only when
        // compressed entries are excluded.
        if ((request_.excludedAttributes & kAttrCompressed) != 0 &&
            isCompressed(dirFd, child.name, viaLink))
            child.attributes |= kAttrCompressed;
        return true;
    }

    bool excluded(const Child& child) const {
        // Attribute exclusion applies to folders as well; the masks and the date apply only to
        // files.
        if ((child.attributes & request_.excludedAttributes) != 0)
            return true;
        if (child.folder)
            return false;
        // An exact name skips the include masks but not the exclude masks.
        if (!request_.exactName && !includeAll_ && !matchesAny(request_.includeMasks, child.name))
            return true;
        if (matchesAny(request_.excludeMasks, child.name))
            return true;
        return request_.minModified && child.modified < *request_.minModified;
    }

    bool report(const Child& child) {
        const std::size_t nativeMark = nativePath_.size();
        const std::size_t nameMark = relativeName_.size();
        // Avoids a doubled "/" when the base folder ends with one.
        if (nativePath_.empty() || nativePath_.back() != '/')
            nativePath_ += '/';
        nativePath_ += child.name;
        relativeName_ += child.name;
        // A folder's relative name ends with the disc separator, so its children's names start
        // with it.
        if (child.folder)
            relativeName_ += discpath::kSeparator;

        ListedEntry entry;
        entry.name = relativeName_;
        entry.sourcePath = nativePath_;
        entry.size = child.size;
        entry.modified = child.modified;
        entry.folder = child.folder;
        entry.stamp = child.stamp;
        entry.excluded = excluded(child);
        entry.unrepresentable = !discpath::isIndexableName(child.name);

        bool goOn = sink_.onEntry(entry) == ListControl::Continue;
        // Descends only if the sink continues, subfolders are wanted, and the folder is neither
        // excluded nor unrepresentable. The subfolder's readable state is dropped.
        if (goOn && child.folder && request_.includeSubfolders && !entry.excluded &&
            !entry.unrepresentable) {
            bool readable = true;
            goOn = listFolder(false, readable);
        }
        // Both strings are cut back to their marks, ready for the next sibling.
        nativePath_.resize(nativeMark);
        relativeName_.resize(nameMark);
        return goOn;
    }

    const ListRequest& request_;
    ListSink& sink_;
    bool includeAll_ = true;
    std::string nativePath_;
    std::string relativeName_;
};

} // namespace

std::optional<SourceInfo> DiskLister::probe(const std::string& path) {
    struct stat st {};
    // `stat` follows links. An empty or missing path gives nothing.
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return std::nullopt;
    SourceInfo info;
    info.folder = S_ISDIR(st.st_mode);
    // Size is 0 for anything but a regular file.
    info.size = S_ISREG(st.st_mode) ? st.st_size : 0;
    info.modified = st.st_mtim.tv_sec;
    return info;
}

bool DiskLister::list(const ListRequest& request, ListSink& sink) {
    Walk walk(request, sink);
    return walk.run();
}

} // namespace job
