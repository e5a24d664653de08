#pragma once
// The value kinds of the exported interface: flags, bytes, words and the two string forms.

#include "engine/layout/SourceInserter.h"

#include "base/Utf.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dw::api {

// Any non-zero value means 1 (the programs pass -1 for true).
inline bool asFlag(std::int32_t value) {
    return value != 0;
}
inline std::int32_t lowByte(std::int32_t value) {
    return value & 0xFF;
}
inline std::int32_t lowWord(std::int32_t value) {
    return value & 0xFFFF;
}

// Narrow strings are UTF-8 and converted without any check (malformed bytes become U+FFFD);
// null reads as "".
inline std::u16string narrowText(const char* text) {
    return text ? base::utf8ToUtf16(text) : std::u16string();
}

inline std::u16string_view wideText(const char16_t* text) {
    return text ? std::u16string_view(text, base::utf16Length(text)) : std::u16string_view();
}

// A narrow source path is opened with the caller's own bytes, so names that are not UTF-8 still
// open; a wide one through its UTF-8 form.
inline SourcePath narrowSource(const char* path) {
    return {path ? path : "", false};
}

inline SourcePath wideSource(const char16_t* path) {
    return {base::utf16ToUtf8(wideText(path)), true};
}

} // namespace dw::api
