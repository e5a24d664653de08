#pragma once
// UTF-8 / UTF-16 conversion and character-boundary helpers.
// Narrow text in the suite is UTF-8; the wide engine forms take UTF-16.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. A malformed
// sequence yields U+FFFD and advances by one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `cp` (surrogates and out-of-range values become U+FFFD).
void appendUtf8(std::string& out, char32_t cp);

// True when `text` is well-formed UTF-8 (NUL included): decodeUtf8 reads it without a
// replacement for a malformed byte.
bool isValidUtf8(std::string_view text);

std::u16string utf8ToUtf16(std::string_view text);
// utf8ToUtf16 into `out`, whose storage is reused.
void assignUtf16(std::u16string& out, std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Number of code points; malformed bytes count one each.
std::size_t codePointCount(std::string_view text);

// Length of the longest prefix of `text` that is at most `maxBytes` long and
// ends on a character boundary.
std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes);

// `text` cut to at most `maxBytes` bytes without splitting a character.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

// `text` cut to at most `maxUnits` UTF-16 units without splitting a surrogate pair.
std::u16string_view cutUtf16(std::u16string_view text, std::size_t maxUnits);

// Length of a NUL-terminated UTF-16 string.
std::size_t utf16Length(const char16_t* text);

} // namespace base
