#pragma once
// Reads the entries of one directory from its extent, with limits that keep a damaged or
// hostile disc from making the reader use unbounded memory or read outside the volume.

#include "discfs/DirectoryEntry.h"
#include "discfs/DiscResult.h"
#include "discfs/RecordName.h"
#include "discfs/SectorSource.h"

#include <cstdint>
#include <vector>

namespace discfs {

// A directory of 32 MiB holds more than 200,000 entries with long Joliet names, the most one
// disc of the engine holds; a disc that claims more is not taken at its word.
inline constexpr std::uint32_t kMaxDirectoryBytes = 32u << 20;
inline constexpr std::size_t kMaxDirectoryEntries = 300'000;
// Extents of one file: each up to 4 GiB.
inline constexpr std::size_t kMaxFileExtents = 1024;

class DirectoryReader {
public:
    // Reads through `source`; every extent must lie below sector `volumeSectors`.
    DirectoryReader(SectorSource& source, std::uint32_t volumeSectors, NameEncoding names)
        : source_(source), volumeSectors_(volumeSectors), names_(names) {}

    // The entries in the order the disc lists them; the "." and ".." records and associated
    // files are left out, the extents of a multi-extent file joined into one entry.
    DiscResult<std::vector<DirectoryEntry>> read(const DiscExtent& directory);

private:
    SectorSource& source_;
    std::uint32_t volumeSectors_;
    NameEncoding names_;
};

} // namespace discfs
