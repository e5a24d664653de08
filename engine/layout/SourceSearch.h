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

// The children of `folder` sorted by name without regard to letter case (then by bytes), with
// links to directories reported as Other; null when the folder cannot be read.
std::optional<std::vector<SourceItem>> listSourceFolder(const std::string& folder);

} // namespace dw
