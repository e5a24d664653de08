/*
 * Builds the ordered list of engine library paths. When the variable is set and non-empty, its
 * value is the only path. Otherwise the list holds paths beside the running executable and then
 * the bare name.
 */
#include "binding/LibraryLocation.h"

#include <unistd.h>

#include <cstdlib>

namespace binding {

namespace {

std::string executableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // A length that fills the buffer may mean the path was cut short, so it is treated like a
    // failed read and yields no folder.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::vector<std::string> engineLibraryCandidates() {
    if (const char* chosen = std::getenv(kEngineLibraryVariable); chosen && *chosen)
        return {chosen};
    std::vector<std::string> candidates;
    if (const std::string folder = executableFolder(); !folder.empty()) {
        candidates.push_back(folder + "/" + kEngineLibraryName);
        candidates.push_back(folder + "/../lib/" + kEngineLibraryName);
    }
    candidates.emplace_back(kEngineLibraryName);
    return candidates;
}

} // namespace binding
