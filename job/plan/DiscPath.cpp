/*
 * Small helpers for disc paths: trimming the trailing "\", splitting off the leaf or parent,
 * naming split pieces and checking index components.
 */
#include "job/plan/DiscPath.h"

#include "base/Utf.h"

namespace job::discpath {

std::string_view withoutTrailingSeparator(std::string_view path) {
    // Only one "\" is removed: "a\\" becomes "a\".
    if (!path.empty() && path.back() == kSeparator)
        path.remove_suffix(1);
    return path;
}

std::string_view leaf(std::string_view path) {
    path = withoutTrailingSeparator(path);
    const std::size_t cut = path.rfind(kSeparator);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view parentWithSeparator(std::string_view path) {
    path = withoutTrailingSeparator(path);
    const std::size_t cut = path.rfind(kSeparator);
    // "a\b\c\" gives "a\b\"; "c" gives "".
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
}

std::string withPieceNumber(std::string_view name, int number) {
    std::string digits = std::to_string(number);
    // Numbers under three digits are padded with zeros, 7 to "007"; longer numbers keep all their
    // digits.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    std::string out(name);
    out += '.';
    out += digits;
    return out;
}

bool isIndexableName(std::string_view name) {
    for (const char c : name) {
        // These characters are rejected before the UTF-8 check, which scans the whole name.
        if (c == kSeparator || c == '\t' || c == '\r' || c == '\n')
            return false;
    }
    return base::isValidUtf8(name);
}

} // namespace job::discpath
