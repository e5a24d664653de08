#pragma once
// A plan row's native source path, held as the folder it lies in (one string shared by every
// row listed from that folder) and its own leaf: a plan of a million rows would otherwise hold
// a million copies of the folders above them.

#include "job/plan/SharedText.h"
#include "job/plan/ShortText.h"

#include <ostream>
#include <string>
#include <string_view>

namespace job {

class SourcePath {
public:
    SourcePath() = default;
    // A path whose folder is shared: the path is `*folder` + "/" + `leaf`.
    SourcePath(SharedText folder, std::string_view leaf)
        : folder_(std::move(folder)), leaf_(leaf) {}

    SourcePath& operator=(std::string_view path) {
        ShortText whole(path);
        folder_ = SharedText();
        leaf_ = std::move(whole);
        return *this;
    }
    SourcePath& operator=(const std::string& path) { return *this = std::string_view(path); }
    SourcePath& operator=(const char* path) { return *this = std::string_view(path); }

    std::string str() const {
        if (!folder_.isSet())
            return std::string(leaf_.view());
        const std::string_view folder = folder_.view();
        std::string path;
        path.reserve(folder.size() + 1 + leaf_.size());
        path += folder;
        path += '/';
        path += leaf_.view();
        return path;
    }
    operator std::string() const { return str(); }

    bool empty() const { return !folder_.isSet() && leaf_.empty(); }

    friend bool operator==(const SourcePath& path, std::string_view text) {
        if (!path.folder_.isSet())
            return path.leaf_.view() == text;
        const std::string_view folder = path.folder_.view();
        return text.size() == folder.size() + 1 + path.leaf_.size() && text.starts_with(folder) &&
               text[folder.size()] == '/' && text.ends_with(path.leaf_.view());
    }
    friend bool operator==(const SourcePath& a, const SourcePath& b) { return a == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SourcePath& path) {
        return out << path.str();
    }

private:
    SharedText folder_; // unset: leaf_ holds the whole path
    ShortText leaf_;
};

} // namespace job
