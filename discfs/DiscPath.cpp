#include "DiscPath.h"

#include "base/CaseFold.h"

namespace discfs {

std::vector<std::string> splitDiscPath(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        while (part.size() > 1 && part.back() == '.')
            part.remove_suffix(1);
        if (!part.empty())
            out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

bool nameMatches(std::string_view onDisc, std::string_view wanted) {
    return onDisc == wanted || base::equalsIgnoreCase(onDisc, wanted);
}

} // namespace discfs
