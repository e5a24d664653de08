#pragma once
// Reads the directory tree of one session's supplementary volume (Joliet, or ISO 9660:1999)
// and inserts every folder and file of it into the layout as imported entries, which keep
// their extents on the disc. The disc is outside input: every length read from it is checked
// (records are decoded by the disc reader's bounds-checked decoder: at least 34 bytes, inside
// their sector, the identifier inside the record), the walk stops at a depth limit and never
// reads a directory extent twice, so a damaged or hostile disc ends the import early instead
// of crashing it. Every extent must lie below the end of what the session can point at (the
// disc's end and the end of the session's volume): the new session repeats what is imported,
// and one record pointing past the disc would make readers refuse its folder. A file or folder
// whose extent does not lie there is left out and counted.

#include "engine/burn/SectorReader.h"

#include <cstdint>
#include <set>
#include <string>

namespace dw {

class LayoutTree;
struct LayoutDir;

class SessionImporter {
public:
    static constexpr int kMaxDepth = 128;

    // `discSectors`: the sectors the disc holds, nothing at or beyond it is read or imported;
    // 0 when the drive does not tell it, and the volume's own end is taken alone.
    SessionImporter(LayoutTree& tree, SectorReader& disc, std::uint32_t discSectors)
        : tree_(tree), disc_(disc), discSectors_(discSectors) {}

    // Looks for the supplementary volume descriptor in the sectors trackStart + 16 to + 31 and
    // imports its tree under `target`. False when no such descriptor was found.
    bool importVolume(std::uint32_t trackStart, LayoutDir& target);

    // Files and folders left out because their extent does not lie on the disc, and the layout
    // path ("\"-separated) of the first of them.
    std::size_t leftOutCount() const { return leftOutCount_; }
    const std::u16string& firstLeftOut() const { return firstLeftOut_; }

private:
    void importDirectory(std::uint32_t extent, std::uint32_t length, LayoutDir& dir, int depth);
    // Adds the entries of one directory sector from byte `position` on.
    void importRecords(std::span<const std::uint8_t, SectorReader::kSectorBytes> sector,
                       std::size_t position, LayoutDir& dir, int depth);
    // Whether `sectors` from `extent` on lie below the end.
    bool onDisc(std::uint32_t extent, std::uint64_t sectors) const;
    void leaveOut(std::u16string path);

    LayoutTree& tree_;
    SectorReader& disc_;
    std::uint32_t discSectors_;
    std::uint32_t end_ = 0;    // nothing of the session lies at or past this sector
    std::uint8_t version_ = 0; // file structure version: 1 for Joliet names
    std::set<std::uint32_t> visited_;
    std::size_t leftOutCount_ = 0;
    std::u16string firstLeftOut_;
};

} // namespace dw
