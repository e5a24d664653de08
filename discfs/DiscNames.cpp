/*
 * Applies the dot rule both ways (adding the trailing "." to a wanted file name and hiding it when
 * showing one) and builds the loose comparison keys.
 */
#include "DiscNames.h"

#include "base/CaseFold.h"
#include "discfs/DirectoryEntry.h"
#include "discfs/RecordName.h"

namespace discfs {

std::string dotRuleName(std::string_view wanted) {
    if (wanted.empty() || wanted.find('.') != std::string_view::npos)
        return {};
    // "Makefile" becomes "Makefile.".
    std::string recorded(wanted);
    recorded += '.';
    return recorded;
}

std::string_view shownName(const DirectoryEntry& entry) {
    const std::string_view recorded = entry.name;
    // Folders, names shorter than 2 characters and names without a trailing dot come back
    // unchanged.
    if (entry.isFolder || recorded.size() < 2 || recorded.back() != '.')
        return recorded;
    const std::string_view bare = recorded.substr(0, recorded.size() - 1);
    // "Makefile." shows as "Makefile", but "x.txt." keeps its dot because the bare name still
    // holds one.
    return bare.find('.') == std::string_view::npos ? bare : recorded;
}

std::string looseNameKey(std::string_view name) {
    std::string key;
    looseNameKey(name, key);
    return key;
}

void looseNameKey(std::string_view name, std::string& out) {
    // The size check keeps the first character, so "..." becomes ".".
    while (name.size() > 1 && name.back() == '.')
        name.remove_suffix(1);
    // Most names are ASCII: folded in place, without the decoding of the general fold.
    out.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // On the first byte with the high bit set, the ASCII written so far is discarded and the
        // whole trimmed name goes through the general fold.
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            out.clear();
            base::appendFoldedCase(out, name);
            return;
        }
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
}

std::string lookAlikeKey(std::string_view name) {
    // The version suffix is dropped before trailing dots and case are handled.
    return looseNameKey(withoutVersion(std::string(name)));
}

} // namespace discfs
