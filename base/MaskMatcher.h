#pragma once
// Windows-style file masks: `*` matches any run of characters, `?` exactly one,
// letters compare case-insensitively, and a mask ending in ".*" also matches the
// name without an extension (so "*.*" matches every name, dot-less ones included).

#include <string_view>

namespace base {

// True when the UTF-8 `name` matches the UTF-8 `mask`. An empty mask matches nothing.
bool matchesMask(std::string_view name, std::string_view mask);

} // namespace base
