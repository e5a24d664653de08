/*
 * Makes shelf folder names from a disc's volume label and the local minute it was taken out, and
 * checks names that the user gives back. The label is cleaned here because it comes from the disc.
 */
#include "ShelfName.h"

#include "base/Utf.h"

namespace emu {

namespace {

constexpr std::size_t kLabelBytes = 64;

} // namespace

std::string shelfLabel(std::string_view label) {
    std::string safe;
    std::size_t pos = 0;
    while (pos < label.size()) {
        const char32_t c = base::decodeUtf8(label, pos);
        // Control characters (C0, DEL and C1), "/" and U+FFFD, the result of malformed bytes, each
        // become "_".
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == '/' ||
            c == base::kReplacementChar)
            safe += '_';
        else
            base::appendUtf8(safe, c);
    }
    while (!safe.empty() && safe.back() == ' ')
        safe.pop_back();
    std::size_t first = safe.find_first_not_of(' ');
    safe.erase(0, first == std::string::npos ? safe.size() : first);
    // A hidden name would not be listed, and one that begins with "-" reads as an option.
    if (!safe.empty() && (safe.front() == '.' || safe.front() == '-'))
        safe.front() = '_';
    // Cut to 64 bytes on a character boundary after trimming. The trailing spaces are then trimmed
    // again, because the cut can end on a space.
    safe = std::string(base::cutUtf8(safe, kLabelBytes));
    while (!safe.empty() && safe.back() == ' ')
        safe.pop_back();
    return safe.empty() ? "Unlabelled disc" : safe;
}

std::string shelfName(std::string_view label, std::time_t takenOut, int repeat) {
    std::tm local{};
    ::localtime_r(&takenOut, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H.%M", &local);
    std::string name = shelfLabel(label) + ' ' + when;
    if (repeat > 1)
        name += " (" + std::to_string(repeat) + ')';
    return name;
}

bool isShelfName(std::string_view name) {
    // 255 bytes is the usual limit for a single name in a folder.
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace emu
