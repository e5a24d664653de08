#pragma once
// The file search behind the insert operations: what one source path is, and the children of a
// source folder in a repeatable order.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw {

enum class SourceKind {
    File,      // a regular file, or a link to one
    Directory, // a real directory (links to directories are not followed)
    Other,     // FIFOs, sockets, devices, dangling links, links to directories: never inserted
};

struct SourceItem {
    std::string name; // the last path component, as the file system spells it
    SourceKind kind = SourceKind::Other;
    std::uint64_t size = 0;
    std::int64_t modifiedUtc = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Describes `path`, following links; null when nothing is there.
std::optional<SourceItem> describeSource(const std::string& path);

// Lists source folders one after another, keeping its storage from folder to folder.
class SourceFolderReader {
public:
    // The children of `folder` into `children` (replaced, its storage reused) sorted by name
    // without regard to letter case (then by bytes), with links to directories reported as
    // Other; false when the folder cannot be read.
    bool list(const std::string& folder, std::vector<SourceItem>& children);

private:
    struct Key {
        std::size_t offset; // of the folded name in folded_
        std::size_t length;
        std::size_t item;
    };
    std::vector<SourceItem> read_;
    std::string folded_; // every child's folded name, one after another
    std::vector<Key> keys_;
};

} // namespace dw
