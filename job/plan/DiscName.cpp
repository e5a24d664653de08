/*
 * Splits a disc path into a shared folder string and its own last part. It compares such names
 * part by part without joining them. It also rewrites the folder part of many names so that they
 * go on sharing one string. ParentRewrite keeps the last folder it rewrote and the result, so a
 * run of names from one folder builds the new folder string once.
 */
#include "job/plan/DiscName.h"

#include "job/plan/DiscPath.h"

#include <algorithm>

namespace job {

DiscName& DiscName::operator=(std::string_view path) {
    const std::string_view parent = discpath::parentWithSeparator(path);
    // "a\b\c.txt" gives folder "a\b\" and own "c.txt"; "a\b\" gives folder "a\" and own "b\"; a
    // top-level name gets an unset folder.
    SharedText folder = parent.empty() ? SharedText() : SharedText(parent);
    ShortText own(path.substr(parent.size()));
    // Both parts are built before either member changes, so `path` may view this name's own
    // storage (as parent() does).
    folder_ = std::move(folder);
    own_ = std::move(own);
    return *this;
}

std::string_view DiscName::leaf() const {
    return discpath::withoutTrailingSeparator(own_.view());
}

bool DiscName::matchesAt(std::size_t pos, std::string_view text) const {
    const std::string_view folder = this->folder();
    // Written as a subtraction so that pos + text.size() cannot overflow.
    if (pos > size() || text.size() > size() - pos)
        return false;
    // Example: folder "a\b\", own "c", text "b\c" at 2: "b\" matches in the folder, then "c" is
    // compared at the start of own.
    if (pos < folder.size()) {
        const std::size_t inFolder = std::min(text.size(), folder.size() - pos);
        if (folder.substr(pos, inFolder) != text.substr(0, inFolder))
            return false;
        text.remove_prefix(inFolder);
        pos = folder.size();
    }
    return own_.view().substr(pos - folder.size(), text.size()) == text;
}

bool DiscName::startsWith(std::string_view prefix) const {
    return matchesAt(0, prefix);
}

bool DiscName::startsWith(const DiscName& prefix) const {
    // Names sharing one folder string need only their own parts compared.
    if (folder_.sameAs(prefix.folder_))
        return own_.view().starts_with(prefix.own_.view());
    const std::string_view prefixFolder = prefix.folder();
    return matchesAt(0, prefixFolder) && matchesAt(prefixFolder.size(), prefix.own_.view());
}

void ParentRewrite::apply(DiscName& name, std::size_t pos) {
    // The cached result is reused only for the same folder string and position; any other name
    // rebuilds it and becomes the new cache key.
    if (!name.folder_.sameAs(from_) || pos != pos_ || !to_.isSet()) {
        from_ = name.folder_;
        pos_ = pos;
        std::string folder(name.folder());
        folder.replace(pos, length_, text_);
        to_ = SharedText(folder);
    }
    name.folder_ = to_;
}

} // namespace job
