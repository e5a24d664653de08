/*
 * Describes the source files and folders that the insert operations read. describeSource stats a
 * single path and follows links. SourceFolderReader::list reads a folder's children with readdir
 * and describes each with fstatat relative to the open folder. It then orders them by case-folded
 * name through index keys into one shared folded buffer, and moves them into the caller's vector.
 * read_, folded_ and keys_ keep their storage from one call to the next.
 */
#include "engine/layout/SourceSearch.h"

#include "base/CaseFold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace dw {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

SourceKind kindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return SourceKind::File;
    if (S_ISDIR(info.st_mode))
        return SourceKind::Directory;
    return SourceKind::Other;
}

void fillFromStat(SourceItem& item, const struct stat& info) {
    item.kind = kindOf(info);
    item.size = item.kind == SourceKind::File ? static_cast<std::uint64_t>(info.st_size) : 0;
    item.modifiedUtc = info.st_mtim.tv_sec;
    item.device = info.st_dev;
    item.inode = info.st_ino;
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A child as the search reports it: a link counts as what it points at, except that links to
// directories are not followed.
std::optional<SourceItem> describeChild(int folderFd, const char* name) {
    struct stat info {};
    // The link itself is checked first. A link whose target cannot be checked or is not a regular
    // file keeps the default kind Other, size 0 and zero device and inode.
    if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    SourceItem item;
    item.name = name;
    if (!S_ISLNK(info.st_mode)) {
        fillFromStat(item, info);
        return item;
    }
    struct stat target {};
    if (fstatat(folderFd, name, &target, 0) == 0 && S_ISREG(target.st_mode))
        fillFromStat(item, target);
    return item;
}

} // namespace

std::optional<SourceItem> describeSource(const std::string& path) {
    struct stat info {};
    // An empty path fails without calling stat. stat follows links, so a link to a directory is a
    // Directory here, unlike in a folder listing.
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    SourceItem item;
    item.name = lastComponent(path);
    fillFromStat(item, info);
    return item;
}

bool SourceFolderReader::list(const std::string& folder, std::vector<SourceItem>& children) {
    children.clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    read_.clear();
    // A child that vanishes between readdir and fstatat is skipped.
    while (const dirent* child = readdir(dir.get())) {
        const std::string_view name = child->d_name;
        if (name == "." || name == "..")
            continue;
        if (auto item = describeChild(dirfd(dir.get()), child->d_name))
            read_.push_back(std::move(*item));
    }
    folded_.clear();
    keys_.clear();
    for (std::size_t i = 0; i < read_.size(); ++i) {
        const std::size_t offset = folded_.size();
        base::appendFoldedCase(folded_, read_[i].name);
        // Each name is folded once, and its key records where it lies in folded_, so comparisons
        // need no folding.
        keys_.push_back({offset, folded_.size() - offset, i});
    }
    const std::string_view folded = folded_;
    std::sort(keys_.begin(), keys_.end(), [&](const Key& a, const Key& b) {
        const std::string_view foldedA = folded.substr(a.offset, a.length);
        const std::string_view foldedB = folded.substr(b.offset, b.length);
        if (foldedA != foldedB)
            return foldedA < foldedB;
        // Equal folded names fall back to raw bytes, so "Readme" comes before "readme" whatever
        // order readdir gave.
        return read_[a.item].name < read_[b.item].name;
    });
    children.reserve(read_.size());
    for (const Key& key : keys_)
        children.push_back(std::move(read_[key.item]));
    return true;
}

} // namespace dw
