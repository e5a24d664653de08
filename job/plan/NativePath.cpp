/*
 * String helpers for "/"-separated source paths. Trailing slashes are trimmed before any split,
 * but a lone "/" stays the root.
 */
#include "job/plan/NativePath.h"

#include "base/Utf.h"

namespace job::nativepath {

namespace {

std::string_view trimTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string_view fileName(std::string_view path) {
    path = trimTrailingSlashes(path);
    if (path == "/")
        return {};
    // For "/a/b/" the trimmed path is "/a/b": fileName gives "b", and parentFolder gives "/a".
    const std::size_t cut = path.rfind('/');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string parentFolder(std::string_view path) {
    path = trimTrailingSlashes(path);
    const std::size_t cut = path.rfind('/');
    if (cut == std::string_view::npos || path == "/")
        return {};
    // A cut at 0, as in "/a", means the parent is the root.
    return cut == 0 ? std::string("/") : std::string(path.substr(0, cut));
}

std::string join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // An empty folder still gets the separator, so join("", "x") gives "/x".
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return out;
}

std::string displayText(std::string_view path) {
    if (base::isValidUtf8(path))
        return std::string(path);
    std::string out;
    out.reserve(path.size());
    std::size_t pos = 0;
    while (pos < path.size())
        base::appendUtf8(out, base::decodeUtf8(path, pos));
    return out;
}

} // namespace job::nativepath
