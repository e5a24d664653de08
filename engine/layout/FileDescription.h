#pragma once
// What a file search reports for one file or folder, as AddFileNode takes it.

#include <cstdint>
#include <string>

namespace dw {

struct FileDescription {
    std::u16string name;  // the long name, before the dot rule
    std::u16string alias; // the short name; empty: the first 12 characters of name
    bool directory = false;
    bool hidden = false; // the hidden attribute (on Linux: the source's name begins with ".")
    std::int64_t modifiedUtc = 0;
    std::uint64_t size = 0; // bytes the entry carries (the range size for a partial entry)
};

} // namespace dw
