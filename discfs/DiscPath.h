#pragma once
// Paths on a disc as the programs write them: "\folder\file", components separated by "\"
// (never "/": native paths and disc paths are kept apart), looked up the way the desktop
// platform the backup format comes from looks them up.

#include <string>
#include <string_view>
#include <vector>

namespace discfs {

// The components of `path`: empty ones (a leading, trailing or doubled "\") are left out, so
// "\" and "" name the root. Trailing dots of a component are dropped, as names on the disc
// have none.
std::vector<std::string> splitDiscPath(std::string_view path);

// True when the disc name `onDisc` answers to the component `wanted`: equal bytes, or equal
// after simple case folding.
bool nameMatches(std::string_view onDisc, std::string_view wanted);

} // namespace discfs
