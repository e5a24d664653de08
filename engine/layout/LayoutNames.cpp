/*
 * Implements the layout's naming rules. Case folding for lookup is ASCII-only, and the hash and
 * equality fold as they go, so indexes can key on views of the stored names. The dot rule adds a
 * dot to names that lack one. Prefixes count code points rather than units, and short ISO names
 * are UTF-8 cut to the short-name field and upper-cased.
 */
#include "engine/layout/LayoutNames.h"

#include "base/CaseFold.h"
#include "base/Utf.h"

#include <cstdint>

namespace dw {

namespace {

char16_t upperAscii(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') ? unit - 32 : unit;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

bool isAcceptableName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"\\/") == std::u16string_view::npos;
}

std::u16string lookupKey(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& unit : key)
        unit = upperAscii(unit);
    return key;
}

std::size_t LookupKeyHash::operator()(std::u16string_view name) const noexcept {
    // Each unit is folded exactly as the equality folds it, so two names that are equal under the
    // key always hash alike; for example u"ab" and u"AB" give one hash.
    std::uint64_t hash = 0xCBF29CE484222325ULL; // FNV-1a over the key's units
    for (const char16_t unit : name) {
        hash ^= upperAscii(unit);
        hash *= 0x100000001B3ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool LookupKeyEqual::operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Units that already match skip the fold; only a mismatch is checked again after folding.
        if (a[i] != b[i] && upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    }
    return true;
}

std::u16string withDotRule(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size() + 1);
    out = name;
    if (out.find(u'.') == std::u16string::npos)
        out.push_back(u'.');
    return out;
}

std::string withDotRule(std::string_view name) {
    std::string out(name);
    if (out.find('.') == std::string::npos)
        out.push_back('.');
    return out;
}

std::u16string firstCharacters(std::u16string_view name, std::size_t count) {
    return std::u16string(firstCharactersView(name, count));
}

std::u16string_view firstCharactersView(std::u16string_view name, std::size_t count) {
    std::size_t units = 0;
    for (std::size_t taken = 0; taken < count && units < name.size(); ++taken) {
        // A high surrogate followed by a low one counts as one character of two units, and a lone
        // surrogate counts as one. For example, with count 2, a surrogate pair followed by u"x"
        // takes 3 units.
        const bool pair = isHighSurrogate(name[units]) && units + 1 < name.size() &&
                          name[units + 1] >= 0xDC00 && name[units + 1] <= 0xDFFF;
        units += pair ? 2 : 1;
    }
    return name.substr(0, units);
}

std::string shortIsoName(std::u16string_view shortName) {
    const std::string utf8 = base::utf16ToUtf8(shortName);
    return base::asciiUpper(base::cutUtf8(utf8, kMaxShortNameBytes));
}

} // namespace dw
