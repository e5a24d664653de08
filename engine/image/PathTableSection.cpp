/*
 * Streams a path table as one run of bytes cut into sectors. record_ holds the current directory's
 * record and recordOffset_ the part already copied, so a record cut at a sector end resumes in the
 * next writeSector(). complete() checks that every directory in the order was used, the last
 * record was copied whole and the byte count equals the planned table size.
 */
#include "engine/image/PathTableSection.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/LayoutDir.h"

#include "base/CaseFold.h"

#include <algorithm>
#include <cstring>

namespace dw {

namespace {

std::uint32_t tableBytes(const ImagePlan& plan, NameTree tree) {
    return tree == NameTree::Iso ? plan.isoPathTableSize : plan.jolietPathTableSize;
}

} // namespace

// The section's size is the sector count the plan gives for this table's byte size.
PathTableSection::PathTableSection(const ImagePlan& plan, NameTree tree, ByteOrder order,
                                   std::uint32_t start)
    : SectorSection(plan.pathTableSectors(tableBytes(plan, tree))), plan_(plan), tree_(tree),
      order_(order), start_(start), tableBytes_(tableBytes(plan, tree)) {}

bool PathTableSection::complete() const {
    return next_ == plan_.pathTableOrder.size() && recordOffset_ == record_.size() &&
           written_ == tableBytes_;
}

void PathTableSection::writeSector(std::uint8_t* out) {
    // Cleared first, so the bytes after the table's last record stay zero.
    std::memset(out, 0, bytes::kSectorBytes);
    std::size_t at = 0;
    while (at < bytes::kSectorBytes) {
        if (recordOffset_ == record_.size()) {
            // Once the order runs out, the rest of this sector and every later sector stay zero.
            if (next_ == plan_.pathTableOrder.size())
                break;
            makeRecord(*plan_.pathTableOrder[next_++]);
        }
        const std::size_t n = std::min(bytes::kSectorBytes - at, record_.size() - recordOffset_);
        std::memcpy(out + at, record_.data() + recordOffset_, n);
        at += n;
        recordOffset_ += n;
        written_ += n;
    }
}

// Identifiers: the bytes of the directory entry's ISO name, as its directory records carry it,
// or its long name in big-endian UTF-16; the root's is one byte 0.
void PathTableSection::makeRecord(const LayoutDir& dir) {
    const bool iso = tree_ == NameTree::Iso;
    std::string isoName;
    std::size_t n = 1;
    if (!dir.isRoot()) {
        isoName = base::asciiUpper(dir.entry->isoName);
        n = iso ? isoName.size() : 2 * dir.longName.size();
    }
    // Eight fixed bytes, then the identifier padded to an even length: a 5-byte ISO name gives 8 +
    // 5 + 1 = 14 bytes, a 3-unit Joliet name 8 + 6 = 14, and the root 8 + 1 + 1 = 10.
    record_.assign(8 + n + n % 2, 0);
    recordOffset_ = 0;
    record_[0] = static_cast<std::uint8_t>(n);
    // Absolute location: the image start plus the directory area's start plus the directory's
    // extent within it.
    const std::uint32_t location = start_ + (iso ? plan_.isoDirStart + dir.isoExtent
                                                 : plan_.jolietDirStart + dir.jolietExtent);
    // The root gives itself, number 1, as its parent.
    const std::uint32_t parent = dir.isRoot() ? 1 : dir.parent->pathTableNumber;
    if (order_ == ByteOrder::Little) {
        bytes::putLe32(record_.data() + 2, location);
        bytes::putLe16(record_.data() + 6, parent);
    } else {
        bytes::putBe32(record_.data() + 2, location);
        bytes::putBe16(record_.data() + 6, parent);
    }
    if (dir.isRoot())
        return;
    if (iso)
        std::memcpy(record_.data() + 8, isoName.data(), n);
    else
        bytes::putUtf16Be(record_.data() + 8, dir.longName);
}

} // namespace dw
