#include "MaskMatcher.h"

#include "CaseFold.h"
#include "Utf.h"

#include <string>

namespace base {

namespace {

std::u32string foldedCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
        out.push_back(foldCase(decodeUtf8(text, pos)));
    return out;
}

// Greedy wildcard match with a single backtrack point: linear in practice.
bool wildcardMatch(const std::u32string& name, const std::u32string& mask) {
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        // A "*" in the mask is a wildcard even where the name holds a "*" (Linux names may).
        if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (starMask != std::u32string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*')
        ++m;
    return m == mask.size();
}

} // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
    if (mask.empty())
        return false;
    const std::u32string foldedName = foldedCodePoints(name);
    const std::u32string foldedMask = foldedCodePoints(mask);
    if (wildcardMatch(foldedName, foldedMask))
        return true;
    // "name.*" also matches "name" when the name has no extension.
    if (foldedMask.size() >= 2 && foldedMask.ends_with(U".*") &&
        foldedName.find(U'.') == std::u32string::npos)
        return wildcardMatch(foldedName, foldedMask.substr(0, foldedMask.size() - 2));
    return false;
}

} // namespace base
