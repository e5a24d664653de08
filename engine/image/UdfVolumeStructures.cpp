/*
 * Writes the UDF volume structures into image sectors: writeSector maps each sector to the
 * structure it holds and leaves any other sector zero, and writeClosingAnchor writes the anchor on
 * the image's last sector. Structures outside the partition carry disc sectors as tag locations
 * through outside() (base_ + sector). The file set and the descriptor after it carry
 * partition-relative blocks through block(). The volume identifier is cut and compressed once in
 * the constructor, then reused by the primary, logical volume, implementation use and file set
 * descriptors.
 */
#include "engine/image/UdfVolumeStructures.h"

#include "engine/image/ByteFields.h"
#include "engine/image/UdfFields.h"

#include "base/Utf.h"

#include <cstring>

namespace dw {

namespace {

// 15 units give 1 + 30 = 31 bytes, leaving the last byte of a 32-byte dstring for the length.
constexpr std::size_t kVolumeIdCharacters = 15; // 1 + 2 x 15 bytes fill a 32-byte dstring
// Each anchor points at 16-sector sequence extents, of which only the first 6 sectors are written.
constexpr std::uint32_t kSequenceBytes = 16 * 2048;
constexpr std::uint32_t kIntegrityBytes = 4 * 2048;

} // namespace

UdfVolumeStructures::UdfVolumeStructures(const UdfPlan& plan, std::uint32_t base,
                                         std::u16string_view volumeId)
    : plan_(plan), base_(base),
      volumeId_(udf::compressedUnicode(base::cutUtf16(volumeId, kVolumeIdCharacters))) {}

// Both volume descriptor sequences get identical content; only their tag locations differ, taken
// from the sector.
void UdfVolumeStructures::writeSector(std::uint32_t sector, std::uint8_t* out) const {
    std::memset(out, 0, bytes::kSectorBytes);
    if (sector >= plan_.vrsStart && sector < plan_.vrsStart + 3)
        writeRecognition(sector - plan_.vrsStart, out);
    else if (sector >= UdfPlan::kMainSequence && sector < UdfPlan::kMainSequence + 6)
        writeVolumeSequence(sector - UdfPlan::kMainSequence, sector, out);
    else if (sector >= UdfPlan::kReserveSequence && sector < UdfPlan::kReserveSequence + 6)
        writeVolumeSequence(sector - UdfPlan::kReserveSequence, sector, out);
    else if (sector == UdfPlan::kIntegritySequence)
        writeIntegrity(out);
    else if (sector == UdfPlan::kIntegritySequence + 1)
        writeTerminating(outside(sector), out);
    else if (sector == UdfPlan::kAnchor)
        writeAnchor(outside(sector), out);
    else if (sector == UdfPlan::kPartitionStart)
        writeFileSet(out);
    else if (sector == UdfPlan::kPartitionStart + 1)
        writeTerminating(block(sector), out);
}

void UdfVolumeStructures::writeClosingAnchor(std::uint8_t* out) const {
    std::memset(out, 0, bytes::kSectorBytes);
    writeAnchor(outside(plan_.closingAnchor), out);
}

void UdfVolumeStructures::writeRecognition(std::uint32_t index, std::uint8_t* out) const {
    static constexpr const char* kIdentifiers[] = {"BEA01", "NSR02", "TEA01"};
    std::memcpy(out + 1, kIdentifiers[index], 5);
    out[6] = 1;
}

void UdfVolumeStructures::writeVolumeSequence(std::uint32_t index, std::uint32_t sector,
                                              std::uint8_t* out) const {
    // The index gives the order and each descriptor's sequence number, 1 to 5; index 5 terminates
    // the sequence.
    switch (index) {
    case 0:
        writePrimaryVolume(sector, out);
        break;
    case 1:
        writeLogicalVolume(sector, out);
        break;
    case 2:
        writePartition(sector, out);
        break;
    case 3:
        // 8 covers the sequence number and the descriptor count, both zero-based past the tag.
        bytes::putLe32(out + 16, 4); // sequence number; no allocation descriptors
        udf::finishTag(out, udf::Tag::UnallocatedSpace, outside(sector), 8);
        break;
    case 4:
        writeImplementationUse(sector, out);
        break;
    default:
        writeTerminating(outside(sector), out);
        break;
    }
}

void UdfVolumeStructures::writePrimaryVolume(std::uint32_t sector, std::uint8_t* out) const {
    bytes::putLe32(out + 16, 1); // sequence number
    udf::putDstring(out + 24, 32, volumeId_);
    bytes::putLe16(out + 56, 1); // volume sequence number
    bytes::putLe16(out + 58, 1);
    bytes::putLe16(out + 60, 2); // interchange level
    bytes::putLe16(out + 62, 3);
    bytes::putLe32(out + 64, 1); // character set lists
    bytes::putLe32(out + 68, 1);
    udf::putDstring(out + 72, 128,
                    std::string_view("\x08"
                                     "0CFE90CB",
                                     9));
    udf::putCharspec(out + 200);
    udf::putCharspec(out + 264);
    udf::putUtcTimestamp(out + 376, plan_.recordingTimeUtc);
    udf::putImplementationId(out + 388);
    // The CRC covers the 496 bytes after the tag, the first 512 of the descriptor.
    udf::finishTag(out, udf::Tag::PrimaryVolume, outside(sector), 496);
}

void UdfVolumeStructures::writeLogicalVolume(std::uint32_t sector, std::uint8_t* out) const {
    bytes::putLe32(out + 16, 2);
    udf::putCharspec(out + 20);
    udf::putDstring(out + 84, 128, volumeId_);
    bytes::putLe32(out + 212, 2048);
    udf::putRegid(out + 216, udf::kDomainId, {0x50, 0x01, 0x03});
    // The file set sits at the partition start, so its block is base_: 0 for an image at disc
    // sector 0, and 10000 for one at 10000, which is disc sector 10257.
    udf::putLongAd(out + 248, 4096, block(UdfPlan::kPartitionStart)); // the file set
    // 6 bytes: the single type 1 partition map written at 440.
    bytes::putLe32(out + 264, 6);                                     // map table length
    bytes::putLe32(out + 268, 1);                                     // partition maps
    udf::putImplementationId(out + 272);
    udf::putExtentAd(out + 432, kIntegrityBytes, outside(UdfPlan::kIntegritySequence));
    out[440] = 1; // type 1 partition map
    out[441] = 6;
    bytes::putLe16(out + 442, 1); // volume sequence number; partition number 0 follows
    // 430 bytes after the tag reach byte 446, the end of the partition map.
    udf::finishTag(out, udf::Tag::LogicalVolume, outside(sector), 430);
}

// The partition starts at disc sector 257 whatever the session, so that logical block n is disc
// sector n + 257 and one partition spans every session.
void UdfVolumeStructures::writePartition(std::uint32_t sector, std::uint8_t* out) const {
    bytes::putLe32(out + 16, 3);
    bytes::putLe16(out + 20, 1); // flags: space allocated
    udf::putRegid(out + 24, "+NSR02", {0x50, 0x01, 0x06});
    bytes::putLe32(out + 184, 1); // read only
    bytes::putLe32(out + 188, UdfPlan::kPartitionStart);
    // The partition starts at disc sector 257, so its length reaches from there to the end of this
    // image.
    bytes::putLe32(out + 192, base_ + plan_.partitionLength);
    udf::putImplementationId(out + 196);
    udf::finishTag(out, udf::Tag::Partition, outside(sector), 496);
}

void UdfVolumeStructures::writeImplementationUse(std::uint32_t sector, std::uint8_t* out) const {
    bytes::putLe32(out + 16, 5);
    udf::putRegid(out + 20, "*UDF LV Info", {0x50, 0x01, 0x06});
    udf::putCharspec(out + 52);
    udf::putDstring(out + 116, 128, volumeId_);
    udf::putImplementationId(out + 352);
    udf::finishTag(out, udf::Tag::ImplementationUse, outside(sector), 496);
}

void UdfVolumeStructures::writeIntegrity(std::uint8_t* out) const {
    udf::putUtcTimestamp(out + 16, plan_.recordingTimeUtc);
    bytes::putLe32(out + 28, 1); // closed
    // A count derived from the directories and files in the plan.
    bytes::putLe64(out + 40, std::uint64_t{plan_.directories} + plan_.files + 16);
    bytes::putLe32(out + 72, 1);  // partitions
    bytes::putLe32(out + 76, 48); // implementation use bytes
    bytes::putLe32(out + 80, 0);  // free space
    // The same partition size as in the partition descriptor.
    bytes::putLe32(out + 84, base_ + plan_.partitionLength);
    udf::putImplementationId(out + 88);
    bytes::putLe32(out + 120, plan_.files);
    bytes::putLe32(out + 124, plan_.directories);
    bytes::putLe16(out + 128, udf::kUdfRevision);
    bytes::putLe16(out + 130, udf::kUdfRevision);
    bytes::putLe16(out + 132, udf::kUdfRevision);
    // 120 bytes after the tag reach byte 136, the end of the 48 implementation use bytes that
    // start at 88.
    udf::finishTag(out, udf::Tag::LogicalVolumeIntegrity, outside(UdfPlan::kIntegritySequence),
                   120);
}

// The same content serves sector 256 and the closing anchor; only the location differs.
void UdfVolumeStructures::writeAnchor(std::uint32_t location, std::uint8_t* out) const {
    udf::putExtentAd(out + 16, kSequenceBytes, outside(UdfPlan::kMainSequence));
    udf::putExtentAd(out + 24, kSequenceBytes, outside(UdfPlan::kReserveSequence));
    udf::finishTag(out, udf::Tag::AnchorPointer, location, 496);
}

void UdfVolumeStructures::writeFileSet(std::uint8_t* out) const {
    udf::putUtcTimestamp(out + 16, plan_.recordingTimeUtc);
    bytes::putLe16(out + 28, 3); // interchange level
    bytes::putLe16(out + 30, 3);
    bytes::putLe32(out + 32, 1); // character set lists
    bytes::putLe32(out + 36, 1);
    udf::putCharspec(out + 48);
    udf::putDstring(out + 112, 128, volumeId_);
    udf::putCharspec(out + 240);
    udf::putDstring(out + 304, 32, volumeId_);
    // The root's entry is the first one in the file-entry area.
    udf::putLongAd(out + 400, 2048, block(plan_.feAreaStart)); // the root's file entry
    udf::putRegid(out + 416, udf::kDomainId, {0x50, 0x01});
    udf::finishTag(out, udf::Tag::FileSet, block(UdfPlan::kPartitionStart), 496);
}

void UdfVolumeStructures::writeTerminating(std::uint32_t location, std::uint8_t* out) const {
    udf::finishTag(out, udf::Tag::Terminating, location, 496);
}

} // namespace dw
