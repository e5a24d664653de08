/*
 * Writes one name tree's directory area, one sector per call, walking the directory list in order.
 * A directory's first sector opens with its "." and ".." records, then child records are packed
 * while they fit. The cursor (dir_, sectorInDir_, child_) carries over between calls, so sectors
 * must be written in order. consistent_ turns false when a directory's records end before or after
 * its planned sectors, or when more sectors are asked for than the directories hold. complete()
 * needs that flag still set and every directory written.
 */
#include "engine/image/DirectoryAreaSection.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/LayoutTree.h"

#include <cstring>

namespace dw {

// The section's length is the chosen tree's total directory sectors from the plan.
DirectoryAreaSection::DirectoryAreaSection(const ImagePlan& plan, const LayoutTree& tree,
                                           NameTree names, std::uint32_t start)
    : SectorSection(names == NameTree::Iso ? plan.isoDirSectors : plan.jolietDirSectors),
      plan_(plan), dirs_(tree.dirs()), names_(names), start_(start), dir_(dirs_.begin()) {}

void DirectoryAreaSection::writeSector(std::uint8_t* out) {
    // Zeroing first leaves the unused tail of each sector, and any sector past the last directory,
    // as zero bytes.
    std::memset(out, 0, bytes::kSectorBytes);
    if (dir_ == dirs_.end()) {
        consistent_ = false;
        return;
    }
    const LayoutDir& dir = *dir_;
    std::size_t at = 0;
    if (sectorInDir_ == 0) {
        writeDotRecord(out, extentOf(dir), sizeOf(dir), 0x00);
        // The ".." record goes right after the 34-byte "." record and describes the parent
        // directory.
        writeDotRecord(out + kDotRecordBytes, extentOf(*dir.parent), sizeOf(*dir.parent), 0x01);
        at = 2 * kDotRecordBytes;
        child_ = dir.firstChild;
    }
    // This packing rule must match directorySectors so the records end in the planned sector. A
    // record that does not fit stays in child_ and opens the next sector; at 2000 used, a 50-byte
    // record would reach 2050 > 2048 and waits.
    while (child_ != nullptr && at + recordLength(names_, *child_) <= bytes::kSectorBytes) {
        at += writeEntry(out + at, *child_);
        child_ = child_->next;
    }
    ++sectorInDir_;
    // sizeOf is a sector count times 2048, so this gives back the planned sector count.
    const std::uint32_t planned = sizeOf(dir) / 2048;
    // The records must end in the directory's last planned sector, not before and not after.
    if (sectorInDir_ < planned) {
        // No records left before the last planned sector means the records ended too early.
        if (child_ == nullptr)
            consistent_ = false;
        return;
    }
    if (child_ != nullptr)
        consistent_ = false;
    ++dir_;
    sectorInDir_ = 0;
    child_ = nullptr;
}

std::uint32_t DirectoryAreaSection::extentOf(const LayoutDir& dir) const {
    // Disc start plus the tree's area start plus the directory's offset in that area; with start
    // 0, isoDirStart 20 and isoExtent 3, the extent is 23.
    return names_ == NameTree::Iso ? start_ + plan_.isoDirStart + dir.isoExtent
                                   : start_ + plan_.jolietDirStart + dir.jolietExtent;
}

std::uint32_t DirectoryAreaSection::sizeOf(const LayoutDir& dir) const {
    return names_ == NameTree::Iso ? dir.isoSize : dir.jolietSize;
}

// Files: imported data keeps its sector on the disc; empty files have extent 0.
std::size_t DirectoryAreaSection::writeEntry(std::uint8_t* at, const LayoutFile& entry) const {
    std::uint32_t extent = 0;
    std::uint32_t length = 0;
    if (entry.isDirectory()) {
        extent = extentOf(*entry.directory);
        length = sizeOf(*entry.directory);
    } else if (entry.size != 0) {
        // Imported data keeps its absolute sector, without start_; new data is placed relative to
        // the data area.
        extent = entry.imported
                     ? entry.importedExtent
                     : static_cast<std::uint32_t>(start_ + plan_.dataStart + entry.extent);
        length = static_cast<std::uint32_t>(entry.size);
    }
    return writeEntryRecord(names_, at, entry, extent, length);
}

} // namespace dw
