#include "engine/layout/SourceSearch.h"

#include "base/CaseFold.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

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
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    SourceItem item;
    item.name = lastComponent(path);
    fillFromStat(item, info);
    return item;
}

std::optional<std::vector<SourceItem>> listSourceFolder(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return std::nullopt;
    std::vector<SourceItem> items;
    while (const dirent* child = readdir(dir.get())) {
        const std::string_view name = child->d_name;
        if (name == "." || name == "..")
            continue;
        if (auto item = describeChild(dirfd(dir.get()), child->d_name))
            items.push_back(std::move(*item));
    }
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(base::foldCase(items[i].name), i);
    std::sort(keys.begin(), keys.end(), [&items](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return items[a.second].name < items[b.second].name;
    });
    std::vector<SourceItem> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(items[key.second]));
    return sorted;
}

} // namespace dw
