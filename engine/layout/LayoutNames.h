#pragma once
// Naming rules of the layout tree: which names are accepted, the lookup key, the dot rule and
// the short ISO names.

#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

// Longest Joliet name the image can carry, in UTF-16 units, dot included.
inline constexpr std::size_t kMaxLongNameUnits = 110;
// Longest ISO name in long-name mode, in bytes, dot included.
inline constexpr std::size_t kMaxLongIsoNameBytes = 205;
// The short-name field: at most 13 bytes.
inline constexpr std::size_t kMaxShortNameBytes = 13;
// Characters of a long name that make its short name when no alias is given.
inline constexpr std::size_t kShortNameCharacters = 12;

// False for "", ".", ".." and names holding "\" or "/": they would make unreachable or invalid
// identifiers.
bool isAcceptableName(std::u16string_view name);

// The key under which names are compared: a-z count as A-Z, every other unit as it is.
std::u16string lookupKey(std::u16string_view name);

// Hash and equality under the lookup key, for indexes that hold views of the names themselves
// instead of a key string per name.
struct LookupKeyHash {
    std::size_t operator()(std::u16string_view name) const noexcept;
};
struct LookupKeyEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept;
};

// A file name without "." gets one appended, so that readers see an empty extension.
std::u16string withDotRule(std::u16string_view name);
std::string withDotRule(std::string_view name);

// The first `count` characters (code points) of `name`.
std::u16string firstCharacters(std::u16string_view name, std::size_t count);
std::u16string_view firstCharactersView(std::u16string_view name, std::size_t count);

// The short ISO name made from a short name: UTF-8, cut to 13 bytes on a character boundary,
// a-z upper-cased.
std::string shortIsoName(std::u16string_view shortName);

} // namespace dw
