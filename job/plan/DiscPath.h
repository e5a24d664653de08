#pragma once
// Paths on a disc and in the backup index: components joined by "\", folders end in "\".
// Native source paths use "/" and have their own helpers (NativePath.h); never mix them.

#include <string>
#include <string_view>

namespace job::discpath {

inline constexpr char kSeparator = '\\';

// `path` without one trailing "\".
std::string_view withoutTrailingSeparator(std::string_view path);

// Last component of `path` (a trailing "\" is ignored).
std::string_view leaf(std::string_view path);

// Everything before the last component, with its trailing "\" ("" for a top-level name).
std::string_view parentWithSeparator(std::string_view path);

// The name a split file's piece has on disc: `name` & "." & the piece number in at least
// three digits (piece 7 of big.iso is big.iso.007, piece 1234 big.iso.1234).
std::string withPieceNumber(std::string_view name, int number);

// True when a name can stand as one component in the index text and on disc: valid
// UTF-8 without "\", TAB, CR or LF.
bool isIndexableName(std::string_view name);

} // namespace job::discpath
