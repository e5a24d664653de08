#pragma once
// Where the programs look for the engine library.

#include <string>
#include <vector>

namespace binding {

inline constexpr const char* kEngineLibraryName = "libdiscwright.so";
// Names the library file to load instead of searching for it.
inline constexpr const char* kEngineLibraryVariable = "DISCWRIGHT_LIBRARY";

// The paths to try in order: the file named by DISCWRIGHT_LIBRARY when it is set; otherwise the
// library beside the executable, in ../lib of its folder (build and install trees), and last the
// plain name through the loader's own search.
std::vector<std::string> engineLibraryCandidates();

} // namespace binding
