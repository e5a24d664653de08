/*
 * Produces the UDF file-entry area one sector per writeSector call, walking plan_.udf.nodes in
 * order. Each node first gets a file entry sector; a directory's file identifier descriptors then
 * follow in as many sectors as its fidBytes need. writeIdentifierSector fills a sector from
 * pending_, asking nextIdentifier for the parent entry first and then each child, so a descriptor
 * may straddle two sectors through pendingOffset_. Sectors must be requested in order, since
 * sector_ only counts up. Any disagreement between the plan and the walk clears consistent_, which
 * complete() reports.
 */
#include "engine/image/UdfFileEntryArea.h"

#include "engine/image/ByteFields.h"
#include "engine/image/UdfFields.h"
#include "engine/layout/LayoutDir.h"

#include <algorithm>
#include <cstring>

namespace dw {

namespace {

constexpr std::uint8_t kFileTypeDirectory = 4;
constexpr std::uint8_t kFileTypeFile = 5;
constexpr std::uint32_t kPermissions = 0x14A5;   // read and execute for owner, group and others
constexpr std::uint32_t kAllocationBytes = 1872; // the rest of the file entry's sector
constexpr std::uint8_t kCharacteristicDirectory = 0x02;
constexpr std::uint8_t kCharacteristicParent = 0x08;
constexpr std::uint64_t kLengthLimit = std::uint64_t{1} << 30; // 30 bits of extent length

// A file identifier descriptor: tag, characteristics, the file entry it points at and the name.
std::vector<std::uint8_t> identifierDescriptor(std::uint8_t characteristics,
                                               std::u16string_view name, std::uint32_t entryBlock,
                                               std::uint32_t tagLocation) {
    // One compression byte plus two per UTF-16 unit: "AB" takes 5 bytes. The parent entry's empty
    // name takes none.
    const std::size_t nameBytes = name.empty() ? 0 : 1 + 2 * name.size();
    // The 38-byte fixed part plus the name, rounded up to a multiple of 4: "AB" gives 43, then 44;
    // the parent entry gives 40.
    std::vector<std::uint8_t> fid((38 + nameBytes + 3) / 4 * 4, 0);
    bytes::putLe16(fid.data() + 16, 1); // file version number
    fid[18] = characteristics;
    fid[19] = static_cast<std::uint8_t>(nameBytes);
    udf::putLongAd(fid.data() + 20, 2048, entryBlock);
    if (!name.empty()) {
        fid[38] = 16; // OSTA compressed Unicode, 16 bits per character
        bytes::putUtf16Be(fid.data() + 39, name);
    }
    // The CRC covers everything after the 16-byte tag, padding included.
    udf::finishTag(fid.data(), udf::Tag::FileIdentifier, tagLocation, fid.size() - 16);
    return fid;
}

} // namespace

// sector_ starts at the area's first image sector so that block() yields each sector's tag
// location.
UdfFileEntryArea::UdfFileEntryArea(const ImagePlan& plan, std::uint32_t base)
    : SectorSection(plan.udf.feAreaSectors), plan_(plan), base_(base),
      sector_(plan.udf.feAreaStart) {}

void UdfFileEntryArea::writeSector(std::uint8_t* sector) {
    std::memset(sector, 0, bytes::kSectorBytes);
    const auto& nodes = plan_.udf.nodes;
    // More sectors asked for than the nodes need: the sector stays zero and the area is marked
    // inconsistent.
    if (node_ >= nodes.size()) {
        consistent_ = false;
    } else if (!entryWritten_) {
        const UdfNode& node = nodes[node_];
        // The plan's placement of this entry must match where the walk actually is.
        if (node.feSector != sector_)
            consistent_ = false;
        writeFileEntry(node, static_cast<std::uint32_t>(node_), sector);
        entryWritten_ = true;
        // A file has no identifier sectors, so the next call writes the next node's entry.
        if (node.dir == nullptr) {
            finishNode();
        } else {
            fidSectorsDone_ = 0;
            fidBytesDone_ = 0;
            parentDone_ = false;
            child_ = node.dir->firstChild;
            // In pre-order a directory's first child node comes right after it.
            childNode_ = node_ + 1;
            pending_.clear();
            pendingOffset_ = 0;
        }
    } else {
        writeIdentifierSector(sector);
    }
    ++sector_;
}

void UdfFileEntryArea::writeFileEntry(const UdfNode& node, std::uint32_t index,
                                      std::uint8_t* out) const {
    const bool directory = node.dir != nullptr;
    const std::uint64_t length = directory ? node.fidBytes : node.file->size;
    bytes::putLe16(out + 20, 4); // strategy type
    bytes::putLe16(out + 24, 1); // maximum entries
    out[27] = directory ? kFileTypeDirectory : kFileTypeFile;
    bytes::putLe32(out + 36, 0xFFFF'FFFF); // user and group: not recorded
    bytes::putLe32(out + 40, 0xFFFF'FFFF);
    bytes::putLe32(out + 44, kPermissions);
    bytes::putLe16(out + 48, directory ? node.linkCount : 1);
    bytes::putLe64(out + 56, length);
    // Blocks recorded is the length rounded up to whole sectors.
    bytes::putLe64(out + 64, bytes::sectorsFor(length));
    // All three timestamps get the same value: the recording time for directories, the file's
    // modification time as local calendar time for files.
    for (std::size_t at : {72, 84, 96}) {
        if (directory)
            udf::putUtcTimestamp(out + at, plan_.udf.recordingTimeUtc);
        else
            udf::putTimestamp(out + at, localCalendarTime(node.file->modifiedUtc));
    }
    bytes::putLe32(out + 108, 1); // checkpoint
    udf::putImplementationId(out + 128);
    bytes::putLe64(out + 160, index == 0 ? 0 : std::uint64_t{index} + 15); // root 0, then from 16
    bytes::putLe32(out + 172, kAllocationBytes);
    writeAllocation(node, out + 176);
    // 2032 is the rest of the 2048-byte sector after the tag.
    udf::finishTag(out, udf::Tag::FileEntry, block(node.feSector), 2032);
}

// One short allocation descriptor holds 30 bits of length, so an extent of 1 GiB or more is
// described piece by piece, each piece but the last a whole number of sectors.
void UdfFileEntryArea::writeAllocation(const UdfNode& node, std::uint8_t* out) const {
    // One descriptor covers all of a directory's identifiers, which begin in the sector after its
    // entry.
    if (node.dir != nullptr) {
        udf::putShortAd(out, node.fidBytes, block(node.fidSector()));
        return;
    }
    const LayoutFile& file = *node.file;
    if (file.size == 0) {
        udf::putShortAd(out, 0, 0);
        return;
    }
    // An imported file keeps its place on disc, made partition-relative by subtracting 257; a new
    // file lies at dataStart plus its extent.
    std::uint32_t position = file.imported
                                 ? file.importedExtent - UdfPlan::kPartitionStart
                                 : block(static_cast<std::uint32_t>(plan_.dataStart + file.extent));
    std::uint64_t left = file.size;
    // Example: 2 GiB + 100 bytes becomes two pieces of 1,073,739,776 bytes (524,287 sectors each)
    // and one of 4,196. At most 234 eight-byte descriptors fit in 1872 bytes.
    for (std::size_t at = 0; left > 0 && at + 8 <= kAllocationBytes; at += 8) {
        const auto piece = static_cast<std::uint32_t>(left < kLengthLimit ? left : kMaxExtentBytes);
        udf::putShortAd(out + at, piece, position);
        position += piece / 2048;
        left -= piece;
    }
}

void UdfFileEntryArea::writeIdentifierSector(std::uint8_t* out) {
    const UdfNode& node = plan_.udf.nodes[node_];
    // Every descriptor generated in this call carries this sector's block as its tag location.
    const std::uint32_t tagLocation = block(sector_);
    std::size_t at = 0;
    while (at < bytes::kSectorBytes) {
        // Once pending_ is used up, fetch the next descriptor; with none left, the rest of the
        // sector stays zero.
        if (pendingOffset_ == pending_.size() && !nextIdentifier(tagLocation))
            break;
        // A descriptor crossing the sector's end keeps its remainder in pending_ for the next
        // call.
        const std::size_t n = std::min(bytes::kSectorBytes - at, pending_.size() - pendingOffset_);
        std::memcpy(out + at, pending_.data() + pendingOffset_, n);
        at += n;
        pendingOffset_ += n;
        fidBytesDone_ += static_cast<std::uint32_t>(n);
    }
    ++fidSectorsDone_;
    // After the directory's last planned sector, everything must have been written exactly.
    if (fidSectorsDone_ == bytes::sectorsFor(node.fidBytes)) {
        if (pendingOffset_ != pending_.size() || child_ != nullptr || !parentDone_ ||
            fidBytesDone_ != node.fidBytes)
            consistent_ = false;
        finishNode();
    }
}

bool UdfFileEntryArea::nextIdentifier(std::uint32_t tagLocation) {
    const auto& nodes = plan_.udf.nodes;
    const UdfNode& node = nodes[node_];
    pendingOffset_ = 0;
    // The parent entry always comes first; the root is its own parent, so its parent entry points
    // at itself.
    if (!parentDone_) {
        parentDone_ = true;
        pending_ = identifierDescriptor(kCharacteristicDirectory | kCharacteristicParent, {},
                                        block(nodes[node.parentNode].feSector), tagLocation);
        return true;
    }
    if (child_ == nullptr || childNode_ >= nodes.size()) {
        pending_.clear();
        return false;
    }
    const UdfNode& described = nodes[childNode_];
    // The plan's node here must describe the same child the directory lists.
    if (child_->isDirectory() ? described.dir != child_->directory : described.file != child_)
        consistent_ = false;
    pending_ = identifierDescriptor(child_->isDirectory() ? kCharacteristicDirectory : 0,
                                    child_->longName, block(described.feSector), tagLocation);
    // Skips the child's whole subtree to reach the next sibling's node: a child directory with
    // three nodes below it advances by 4.
    childNode_ += described.subtreeNodes;
    child_ = child_->next;
    return true;
}

// The next writeSector call writes the next node's file entry.
void UdfFileEntryArea::finishNode() {
    ++node_;
    entryWritten_ = false;
}

} // namespace dw
