/*
 * Turns a pending engine error number into its message, appending the quoted path for errors 2, 3
 * and 5 when one is given.
 */
#include "engine/object/EngineErrorText.h"

#include "base/Utf.h"

namespace dw {

namespace {

constexpr std::size_t kMaxPathBytes = 256;

// With an empty path the bare message is returned, so no empty quotes appear.
std::string withPath(std::string text, std::string_view path) {
    if (path.empty())
        return text;
    return text + " \"" + std::string(base::cutUtf8(path, kMaxPathBytes)) + "\"";
}

} // namespace

std::string engineErrorText(int number, std::string_view path) {
    switch (number) {
    case 0:
        return "Unknown/No Error!";
    case 1:
        return "Data not prepared ";
    case 2:
        return withPath("Error opening file", path);
    case 3:
        return withPath("Error creating file", path);
    case 4:
        return "Aborted by user";
    case 5:
        return withPath("Damaged entry left out of the imported session", path);
    // Every number outside 0 to 5, negative ones too, reads as a hardware error, e.g. 7 gives
    // "Hardware Error 7".
    default:
        return "Hardware Error " + std::to_string(number);
    }
}

} // namespace dw
