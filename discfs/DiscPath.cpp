/*
 * Splits a disc path at each "\" into its non-empty components.
 */
#include "DiscPath.h"

namespace discfs {

std::vector<std::string> splitDiscPath(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The "<=" lets the text after the last "\" be taken. Setting start to size + 1 ends the loop,
    // so "\a\" gives just "a".
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty())
            out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

} // namespace discfs
