#pragma once
// A plan row's path on disc ("\" separators, folders end in "\"), held as the folder it lies
// in (one string shared by every row listed in that folder) and its own last component: a
// plan of a million rows would otherwise hold a million copies of the folders above them.
// The folder part is always what discpath::parentWithSeparator gives for the whole path.

#include "job/plan/SharedText.h"
#include "job/plan/ShortText.h"

#include <ostream>
#include <string>
#include <string_view>

namespace job {

class DiscName {
public:
    DiscName() = default;
    // A name whose folder is shared: the path is `folder` + `own`. `folder` must be the
    // parent of the path with its trailing "\" (empty or unset for a top-level name), and
    // `own` its last component, with a trailing "\" for a folder.
    DiscName(SharedText folder, std::string_view own) : folder_(std::move(folder)), own_(own) {}

    DiscName& operator=(std::string_view path);
    DiscName& operator=(const std::string& path) { return *this = std::string_view(path); }
    DiscName& operator=(const char* path) { return *this = std::string_view(path); }

    std::string str() const {
        std::string path;
        path.reserve(size());
        appendTo(path);
        return path;
    }
    operator std::string() const { return str(); }
    void appendTo(std::string& out) const {
        out += folder();
        out += own_.view();
    }

    std::size_t size() const { return folder().size() + own_.size(); }
    bool empty() const { return size() == 0; }

    // The folder the name lies in, with its trailing "\" ("" for a top-level name).
    std::string_view parent() const { return folder(); }
    // The shared folder string (unset for a top-level name).
    const SharedText& sharedParent() const { return folder_; }
    // The last component, without a trailing "\".
    std::string_view leaf() const;
    // The same name with a trailing "\" (a file that becomes a folder of its pieces).
    void addTrailingSeparator() { own_.assign(std::string(own_.view()) + '\\'); }

    bool startsWith(std::string_view prefix) const;
    bool startsWith(const DiscName& prefix) const;

    friend bool operator==(const DiscName& name, std::string_view text) {
        const std::string_view folder = name.folder();
        return text.size() == folder.size() + name.own_.size() && text.starts_with(folder) &&
               text.ends_with(name.own_.view());
    }
    friend bool operator==(const DiscName& a, const DiscName& b) {
        return a.size() == b.size() && a.startsWith(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const DiscName& name) {
        return out << name.folder() << name.own_.view();
    }

private:
    friend class ParentRewrite;

    // Whether the path holds `text` at byte `pos`.
    bool matchesAt(std::size_t pos, std::string_view text) const;
    std::string_view folder() const { return folder_.view(); }

    SharedText folder_; // unset: a top-level name
    ShortText own_;     // last component, "\" ended for a folder
};

// Replaces `length` bytes of the folder part by the same text in a run of names (a renamed
// or shortened folder above them); names that shared a folder string share the rewritten one.
class ParentRewrite {
public:
    ParentRewrite(std::size_t length, std::string_view text) : length_(length), text_(text) {}
    // Replaces the bytes at `pos`, which must lie inside the name's folder part.
    void apply(DiscName& name, std::size_t pos);

private:
    std::size_t length_;
    std::size_t pos_ = 0;
    std::string text_;
    SharedText from_;
    SharedText to_;
};

} // namespace job
