/*
 * Line-oriented text helpers: splitting lines into words, strict unsigned parsing and hex byte
 * formatting. hexBytes writes two lowercase digits per byte separated by single spaces, a form
 * that splitWords followed by parseHexBytes reads back.
 */
#include "TextFields.h"

#include <charconv>

namespace emu {

// Only spaces separate words, so runs of them collapse and tabs stay inside a word. "a  b " gives
// {"a", "b"}, and an empty line gives no words.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t begin = line.find_first_not_of(' ', pos);
        if (begin == std::string_view::npos)
            break;
        std::size_t end = line.find(' ', begin);
        if (end == std::string_view::npos)
            end = line.size();
        out.push_back(line.substr(begin, end - begin));
        pos = end;
    }
    return out;
}

bool parseUnsigned(std::string_view word, std::uint32_t& value, int base) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word must be consumed, so "12x", "+5" and "" fail. A value above the 32-bit range
    // also fails, because from_chars reports it as out of range.
    return !word.empty() && ec == std::errc{} && end == word.data() + word.size();
}

std::string hexByte(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[value >> 4], kDigits[value & 0xF]};
}

std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            out += ' ';
        out += hexByte(bytes[i]);
    }
    return out;
}

// The output is cleared first, so after a failure it holds the bytes parsed before the bad word. A
// start index past the end yields no bytes and true.
bool parseHexBytes(const std::vector<std::string_view>& words, std::size_t from,
                   std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    for (std::size_t i = from; i < words.size(); ++i) {
        std::uint32_t v = 0;
        // Words must be exactly two digits, so "f" and "0ff" are refused; uppercase digits are
        // accepted.
        if (words[i].size() != 2 || !parseUnsigned(words[i], v, 16))
            return false;
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

} // namespace emu
