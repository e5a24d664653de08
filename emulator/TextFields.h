#pragma once
// Helpers for the line-based "key value..." text of the emulator's state files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

// The blank-separated words of a line.
std::vector<std::string_view> splitWords(std::string_view line);

// Calls `onLine` with each line of `text` (without its line feed).
template <typename F>
void forEachLine(std::string_view text, F&& onLine) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        onLine(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

bool parseUnsigned(std::string_view word, std::uint32_t& value, int base = 10);

std::string hexByte(std::uint8_t value);
std::string hexBytes(const std::vector<std::uint8_t>& bytes);
bool parseHexBytes(const std::vector<std::string_view>& words, std::size_t from,
                   std::vector<std::uint8_t>& bytes);

} // namespace emu
