#pragma once
// A plan row's native source path, held as the folder it lies in (one string shared by every
// row listed from that folder) and its own leaf: a plan of a million rows would otherwise hold
// a million copies of the folders above them.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace job {

class SourcePath {
public:
    SourcePath() = default;
    // A path whose folder is shared: the path is `*folder` + "/" + `leaf`.
    SourcePath(std::shared_ptr<const std::string> folder, std::string_view leaf)
        : folder_(std::move(folder)), leaf_(leaf) {}

    SourcePath& operator=(std::string_view path) {
        folder_.reset();
        leaf_.assign(path);
        return *this;
    }
    SourcePath& operator=(const std::string& path) { return *this = std::string_view(path); }
    SourcePath& operator=(const char* path) { return *this = std::string_view(path); }

    std::string str() const {
        if (!folder_)
            return leaf_;
        std::string path;
        path.reserve(folder_->size() + 1 + leaf_.size());
        path += *folder_;
        path += '/';
        path += leaf_;
        return path;
    }
    operator std::string() const { return str(); }

    bool empty() const { return !folder_ && leaf_.empty(); }

    friend bool operator==(const SourcePath& path, std::string_view text) {
        if (!path.folder_)
            return path.leaf_ == text;
        const std::string& folder = *path.folder_;
        return text.size() == folder.size() + 1 + path.leaf_.size() && text.starts_with(folder) &&
               text[folder.size()] == '/' && text.ends_with(path.leaf_);
    }
    friend bool operator==(const SourcePath& a, const SourcePath& b) { return a == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SourcePath& path) {
        return out << path.str();
    }

private:
    std::shared_ptr<const std::string> folder_; // null: leaf_ holds the whole path
    std::string leaf_;
};

} // namespace job
