#pragma once
// Paths on a disc as the programs write them: "\folder\file", components separated by "\"
// (never "/": native paths and disc paths are kept apart).

#include <string>
#include <string_view>
#include <vector>

namespace discfs {

// The components of `path`: empty ones (a leading, trailing or doubled "\") are left out, so
// "\" and "" name the root. Every other character is kept, trailing dots included.
std::vector<std::string> splitDiscPath(std::string_view path);

} // namespace discfs
