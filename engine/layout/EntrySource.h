#pragma once
// Where the data of a new or updated layout entry comes from.

#include <cstdint>
#include <string>

namespace dw {

struct EntrySource {
    std::string path;  // bytes for open(); empty: no source
    bool wide = false; // inserted through a W export
    bool partial = false;
    std::int32_t startBlock = 0;
    std::uint32_t importedExtent = 0; // non-zero: the data is already on the disc there
};

} // namespace dw
