#pragma once
// Reads the directory tree of one session's supplementary volume (Joliet, or ISO 9660:1999)
// and inserts every folder and file of it into the layout as imported entries, which keep
// their extents on the disc. The disc is outside input: every length read from it is checked
// (records are decoded by the disc reader's bounds-checked decoder: at least 34 bytes, inside
// their sector, the identifier inside the record; directories end with the disc), the walk
// stops at a depth limit and never reads a directory extent twice, so a damaged or hostile
// disc ends the import early instead of crashing it.

#include "engine/burn/SectorReader.h"

#include <cstdint>
#include <set>

namespace dw {

class LayoutTree;
struct LayoutDir;

class SessionImporter {
public:
    static constexpr int kMaxDepth = 128;

    // `discSectors`: the size of the disc, nothing beyond it is read; 0 when the drive does not
    // tell it, and the volume's own size is taken instead.
    SessionImporter(LayoutTree& tree, SectorReader& disc, std::uint32_t discSectors)
        : tree_(tree), disc_(disc), discSectors_(discSectors) {}

    // Looks for the supplementary volume descriptor in the sectors trackStart + 16 to + 31 and
    // imports its tree under `target`. False when no such descriptor was found.
    bool importVolume(std::uint32_t trackStart, LayoutDir& target);

private:
    void importDirectory(std::uint32_t extent, std::uint32_t length, LayoutDir& dir, int depth);
    // Adds the entries of one directory sector from byte `position` on.
    void importRecords(std::span<const std::uint8_t, SectorReader::kSectorBytes> sector,
                       std::size_t position, LayoutDir& dir, int depth);

    LayoutTree& tree_;
    SectorReader& disc_;
    std::uint32_t discSectors_;
    std::uint8_t version_ = 0; // file structure version: 1 for Joliet names
    std::set<std::uint32_t> visited_;
};

} // namespace dw
