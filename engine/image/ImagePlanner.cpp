/*
 * Assigns an image's sectors in one forward pass. A cursor starts after the 16-sector system area,
 * and each step takes sectors from it: volume descriptors, the UDF volume area when bridged, path
 * tables, the ISO then Joliet directory areas, the boot catalog, and zero fill up to sector 150.
 * Next come the boot image, the UDF file entries, then the data area. File and directory
 * placements are stored in the layout tree as offsets inside their areas, while plan_ records
 * where each area starts. File extents are sized before dataStart is known, which is why they are
 * relative. The total is rounded up to 32 sectors and rejected above INT32_MAX.
 */
#include "engine/image/ImagePlanner.h"

#include "engine/image/ByteFields.h"
#include "engine/image/DirectoryRecords.h"
#include "engine/image/PathTableOrder.h"
#include "engine/layout/LayoutTree.h"

#include <cstdint>

namespace dw {

namespace {

constexpr std::uint64_t kLargestImage = INT32_MAX; // do_GetImageSize answers an int

std::uint32_t isoPathTableSize(const std::vector<const LayoutDir*>& order) {
    // Each path table record is 8 bytes plus the name, padded to even. The root's one-byte
    // identifier makes 10; "DOCS" and "ABC" both take 12.
    std::uint32_t size = 10; // the root's record
    for (std::size_t i = 1; i < order.size(); ++i) {
        const std::size_t n = order[i]->entry->isoName.size();
        size += static_cast<std::uint32_t>(8 + n + n % 2);
    }
    return size;
}

std::uint32_t jolietPathTableSize(const std::vector<const LayoutDir*>& order) {
    std::uint32_t size = 10;
    for (std::size_t i = 1; i < order.size(); ++i)
        size += static_cast<std::uint32_t>(8 + 2 * order[i]->longName.size());
    return size;
}

// The bytes of a directory's file identifier descriptors: the parent's, then one per entry.
std::uint32_t identifierBytes(const LayoutDir& dir) {
    // The parent's descriptor counts 40 bytes. Each child adds 38 + 1 + 2 × name length, rounded
    // up to a multiple of 4; a 5-element name gives 49, rounded to 52.
    std::uint32_t total = 40;
    for (const LayoutFile* child = dir.firstChild; child != nullptr; child = child->next)
        total += static_cast<std::uint32_t>((38 + 1 + 2 * child->longName.size() + 3) / 4 * 4);
    return total;
}

} // namespace

std::optional<ImagePlan> ImagePlanner::plan(std::int64_t nowUtc) {
    // Resetting plan_ makes each call start fresh, so planning can run again on the same planner.
    plan_ = ImagePlan{};
    plan_.options = options_;
    cursor_ = ImagePlan::kSystemAreaSectors;
    planDescriptors();
    if (options_.udfBridge) {
        plan_.udf.recordingTimeUtc = nowUtc;
        plan_.udf.vrsStart = static_cast<std::uint32_t>(cursor_);
        // With the bridge, the cursor jumps to the end of the UDF volume area, and the path tables
        // follow it.
        cursor_ = UdfPlan::kVolumeAreaEnd;
    }
    planPathTables();
    planDirectoryAreas();
    if (options_.hasBootImage())
        plan_.bootCatalogSector = static_cast<std::uint32_t>(cursor_++);
    // Short headers are padded to sector 150; larger headers get no fill.
    if (cursor_ < ImagePlan::kMinimumHeaderSectors) {
        plan_.headerFill = static_cast<std::uint32_t>(ImagePlan::kMinimumHeaderSectors - cursor_);
        cursor_ = ImagePlan::kMinimumHeaderSectors;
    }
    // This fails when a UDF-bridged image has an imported extent below the partition start, or
    // when new data passes the size limit.
    if (!planFileExtents())
        return std::nullopt;
    if (options_.hasBootImage()) {
        plan_.bootImageSector = static_cast<std::uint32_t>(cursor_);
        // The division truncates any remainder of the boot image's byte count.
        plan_.bootImageSectors = static_cast<std::uint32_t>(options_.bootImageBytes / 2048);
        cursor_ += plan_.bootImageSectors;
    }
    if (options_.udfBridge)
        planUdfFileEntries();
    plan_.dataStart = static_cast<std::uint32_t>(cursor_);

    // One extra sector holds the closing anchor when bridged. A dataEnd of 1000 gives planned
    // 1001, rounded to 1024, with the anchor at 1023.
    const std::uint64_t planned = plan_.dataEnd() + (options_.udfBridge ? 1 : 0);
    const std::uint64_t rounded =
        (planned + ImagePlan::kSizeGranule - 1) / ImagePlan::kSizeGranule * ImagePlan::kSizeGranule;
    if (rounded > kLargestImage)
        return std::nullopt;
    // plannedSize keeps the unrounded count; imageSize keeps the rounded one.
    plan_.plannedSize = static_cast<std::uint32_t>(planned);
    plan_.imageSize = static_cast<std::uint32_t>(rounded);
    if (options_.udfBridge) {
        plan_.udf.closingAnchor = plan_.imageSize - 1;
        // The partition runs from kPartitionStart up to, but not including, the closing anchor.
        plan_.udf.partitionLength = plan_.imageSize - (UdfPlan::kPartitionStart + 1);
    }
    return std::move(plan_);
}

void ImagePlanner::planDescriptors() {
    // The descriptor order is primary, boot record, ISO 1999, Joliet, terminator; with every
    // option set, they take sectors 16 to 20.
    plan_.primarySector = static_cast<std::uint32_t>(cursor_++);
    if (options_.hasBootImage())
        plan_.bootRecordSector = static_cast<std::uint32_t>(cursor_++);
    if (options_.longNameMode)
        plan_.iso1999Sector = static_cast<std::uint32_t>(cursor_++);
    if (options_.joliet)
        plan_.jolietSector = static_cast<std::uint32_t>(cursor_++);
    plan_.terminatorSector = static_cast<std::uint32_t>(cursor_++);
}

void ImagePlanner::planPathTables() {
    plan_.pathTableOrder = numberPathTable(tree_);
    plan_.isoPathTableSize = isoPathTableSize(plan_.pathTableOrder);
    const std::uint32_t isoSectors = plan_.pathTableSectors(plan_.isoPathTableSize);
    plan_.isoL = static_cast<std::uint32_t>(cursor_);
    // The M table follows the L table, each isoSectors long; a 3000-byte table takes 2 sectors, so
    // L is at the cursor and M two sectors later.
    plan_.isoM = plan_.isoL + isoSectors;
    cursor_ += 2 * isoSectors;
    if (options_.joliet) {
        plan_.jolietPathTableSize = jolietPathTableSize(plan_.pathTableOrder);
        const std::uint32_t jolietSectors = plan_.pathTableSectors(plan_.jolietPathTableSize);
        plan_.jolietL = static_cast<std::uint32_t>(cursor_);
        plan_.jolietM = plan_.jolietL + jolietSectors;
        cursor_ += 2 * jolietSectors;
    }
}

void ImagePlanner::planDirectoryAreas() {
    plan_.isoDirStart = static_cast<std::uint32_t>(cursor_);
    std::uint32_t iso = 0;
    // Extents are offsets from isoDirStart in directory-list order, the same order the directory
    // area section writes.
    for (LayoutDir& dir : tree_.dirs()) {
        const std::uint32_t sectors = directorySectors(NameTree::Iso, dir);
        dir.isoExtent = iso;
        dir.isoSize = sectors * 2048;
        iso += sectors;
    }
    plan_.isoDirSectors = iso;
    cursor_ += iso;

    // Without Joliet, every directory gets Joliet extent 0 and size 0.
    plan_.jolietDirStart = options_.joliet ? static_cast<std::uint32_t>(cursor_) : 0;
    std::uint32_t joliet = 0;
    for (LayoutDir& dir : tree_.dirs()) {
        const std::uint32_t sectors = options_.joliet ? directorySectors(NameTree::Joliet, dir) : 0;
        dir.jolietExtent = joliet;
        dir.jolietSize = sectors * 2048;
        joliet += sectors;
    }
    plan_.jolietDirSectors = joliet;
    cursor_ += joliet;
}

bool ImagePlanner::planFileExtents() {
    std::uint64_t taken = 0;
    for (LayoutFile& entry : tree_.files()) {
        if (entry.isDirectory())
            continue;
        // Clearing the extent first means directory, empty and imported entries never keep an
        // extent from an earlier plan.
        entry.extent = 0;
        if (entry.size == 0)
            continue;
        if (entry.imported) {
            // Imported data keeps its existing sectors. Under the UDF bridge, those sectors must
            // lie at or after the partition start.
            if (options_.udfBridge && entry.importedExtent < UdfPlan::kPartitionStart)
                return false;
            continue;
        }
        entry.extent = static_cast<std::uint32_t>(taken);
        // Extents are consecutive in entry-list order, which is the order the data section streams
        // them in.
        taken += bytes::sectorsFor(entry.size);
        if (taken > kLargestImage)
            return false;
    }
    plan_.dataSectors = taken;
    return true;
}

void ImagePlanner::planUdfFileEntries() {
    UdfPlan& udf = plan_.udf;
    udf.feAreaStart = static_cast<std::uint32_t>(cursor_);
    udf.directories = 1;
    udf.files = 0;
    udf.nodes.clear();
    // Room is reserved for the root plus one node per file entry.
    udf.nodes.reserve(tree_.fileCount() + 1);

    // A pre-order walk with an explicit stack: deep trees must not exhaust the thread's stack.
    struct Frame {
        std::size_t node;
        const LayoutFile* next;
    };
    std::vector<Frame> stack;
    // A directory takes one file-entry sector plus the sectors its identifier descriptors fill.
    // Its link count is 1 plus its number of subdirectories.
    auto addDirectory = [&](const LayoutDir& dir, std::size_t parent) {
        UdfNode node;
        node.dir = &dir;
        node.feSector = static_cast<std::uint32_t>(cursor_);
        node.parentNode = static_cast<std::uint32_t>(parent);
        node.fidBytes = identifierBytes(dir);
        node.linkCount = 1;
        for (const LayoutFile* child = dir.firstChild; child != nullptr; child = child->next)
            node.linkCount += child->isDirectory() ? 1 : 0;
        cursor_ += 1 + bytes::sectorsFor(node.fidBytes);
        // The frame's index is taken before push_back, so it equals the new node's index.
        stack.push_back({udf.nodes.size(), dir.firstChild});
        udf.nodes.push_back(node);
    };
    addDirectory(tree_.root(), 0);
    while (!stack.empty()) {
        const std::size_t index = stack.size() - 1;
        const LayoutFile* child = stack[index].next;
        const std::size_t node = stack[index].node;
        if (child == nullptr) {
            // In pre-order, the nodes after this one are exactly its subtree, so the count
            // includes the node itself. A directory at index 2 finishing with 6 nodes listed has
            // 4.
            udf.nodes[node].subtreeNodes = static_cast<std::uint32_t>(udf.nodes.size() - node);
            stack.pop_back();
            continue;
        }
        // The frame's next pointer is advanced before addDirectory pushes onto the stack, because
        // that push may reallocate the vector and invalidate stack[index].
        stack[index].next = child->next;
        if (child->isDirectory()) {
            ++udf.directories;
            addDirectory(*child->directory, node);
        } else {
            ++udf.files;
            UdfNode file;
            file.file = child;
            // Each file's entry takes exactly one sector.
            file.feSector = static_cast<std::uint32_t>(cursor_++);
            file.parentNode = static_cast<std::uint32_t>(node);
            udf.nodes.push_back(file);
        }
    }
    udf.feAreaSectors = static_cast<std::uint32_t>(cursor_ - udf.feAreaStart);
}

} // namespace dw
