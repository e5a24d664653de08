#pragma once
// Simple case folding for the case-insensitive comparisons of names and masks.

#include <string>
#include <string_view>

namespace base {

// Lower-case form of `cp` for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic;
// other code points are returned unchanged.
char32_t foldCase(char32_t cp);

// Folded UTF-8 form of `text` (malformed bytes become U+FFFD).
std::string foldCase(std::string_view text);
// foldCase(text) appended to `out`.
void appendFoldedCase(std::string& out, std::string_view text);

// True when the two UTF-8 texts are equal after folding.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// ASCII-only upper-casing (a-z), as the "a-z case-insensitive" comparisons need.
std::string asciiUpper(std::string_view text);

} // namespace base
