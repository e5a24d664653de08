/*
 * Gives code points a simple lower-case form using fixed offsets per script block, and builds
 * folded strings and case-insensitive comparisons on top of it by decoding UTF-8 one code point at
 * a time. Malformed bytes are decoded as U+FFFD and so compare equal to each other.
 */
#include "CaseFold.h"

#include "Utf.h"

namespace base {

char32_t foldCase(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z')
        return cp + 32;
    if (cp < 0xC0)
        return cp;
    if (cp <= 0xDE && cp != 0xD7) // Latin-1 capitals, except the multiplication sign
        return cp + 32;
    // Here capital and small letters sit next to each other: the capital is at the even code point
    // below 0x138 and from 0x14A to 0x177 (0x100 becomes 0x101), and at the odd one from 0x139 to
    // 0x148 and above 0x178 (0x139 becomes 0x13A).
    if (cp >= 0x100 && cp <= 0x17F) { // Latin Extended-A: mostly capital/small pairs
        if (cp == 0x130 || cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F)
            return cp;
        const bool pairsOnEven = (cp < 0x138) || (cp > 0x148 && cp < 0x178);
        if (pairsOnEven)
            return (cp % 2 == 0) ? cp + 1 : cp;
        if (cp == 0x178)
            return 0xFF;
        return (cp % 2 == 1) ? cp + 1 : cp;
    }
    // 0x3A2 has no capital letter, so it is skipped.
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) // Greek capitals
        return cp + 32;
    if (cp >= 0x410 && cp <= 0x42F) // Cyrillic capitals
        return cp + 32;
    // 0x400 to 0x40F fold to 0x450 to 0x45F.
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 80;
    return cp;
}

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendFoldedCase(out, text);
    return out;
}

void appendFoldedCase(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        appendUtf8(out, foldCase(decodeUtf8(text, pos)));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    // decodeUtf8 moves i and j forward, so the two texts may use different byte lengths for the
    // same letter; the result is true only if both texts run out together.
    while (i < a.size() && j < b.size()) {
        if (foldCase(decodeUtf8(a, i)) != foldCase(decodeUtf8(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

} // namespace base
