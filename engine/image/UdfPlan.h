#pragma once
// Where the UDF bridge puts its file entries and file identifier descriptors.

#include <cstdint>
#include <vector>

namespace dw {

struct LayoutDir;
struct LayoutFile;

// One file entry of the file-entry area, in stream order (a pre-order walk of the tree).
struct UdfNode {
    const LayoutDir* dir = nullptr;   // a directory's node
    const LayoutFile* file = nullptr; // a file's node
    std::uint32_t feSector = 0;       // image sector of the file entry
    std::uint32_t parentNode = 0;     // the root is its own parent
    std::uint32_t subtreeNodes = 1;   // this node and every node below it
    std::uint32_t fidBytes = 0;       // directories: bytes of their identifier descriptors
    std::uint16_t linkCount = 1;      // directories: 1 + subdirectories

    std::uint32_t fidSector() const { return feSector + 1; }
};

struct UdfPlan {
    // Fixed places of the volume structures (image sectors).
    static constexpr std::uint32_t kMainSequence = 32;
    static constexpr std::uint32_t kReserveSequence = 48;
    static constexpr std::uint32_t kIntegritySequence = 64;
    static constexpr std::uint32_t kAnchor = 256;
    static constexpr std::uint32_t kPartitionStart = 257; // the file set descriptor
    static constexpr std::uint32_t kVolumeAreaEnd = 259;  // first sector after the structures

    std::int64_t recordingTimeUtc = 0; // when the plan was made
    std::uint32_t vrsStart = 0;        // volume recognition sequence: the sector after the ISO set
    std::uint32_t feAreaStart = 0;
    std::uint32_t feAreaSectors = 0;
    std::uint32_t directories = 0; // the root included
    std::uint32_t files = 0;
    std::uint32_t closingAnchor = 0;   // the last sector of the image
    std::uint32_t partitionLength = 0; // sectors 257 to the one before the closing anchor
    std::vector<UdfNode> nodes;        // the root first
};

} // namespace dw
