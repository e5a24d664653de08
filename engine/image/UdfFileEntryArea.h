#pragma once
// The UDF file-entry area: each directory's file entry and identifier descriptors, and each
// file's file entry, in a pre-order walk of the tree, produced one sector at a time.

#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"

#include <cstdint>
#include <vector>

namespace dw {

class UdfFileEntryArea : public SectorSection {
public:
    // The pieces of an extent of 1 GiB or more: the largest whole number of sectors that one
    // short allocation descriptor's 30-bit length holds.
    static constexpr std::uint32_t kMaxExtentBytes = (1u << 30) - 2048;

    UdfFileEntryArea(const ImagePlan& plan, std::uint32_t base);

    bool complete() const override { return consistent_ && node_ == plan_.udf.nodes.size(); }

protected:
    void writeSector(std::uint8_t* sector) override;

private:
    std::uint32_t block(std::uint32_t sector) const {
        return base_ + sector - UdfPlan::kPartitionStart;
    }

    void writeFileEntry(const UdfNode& node, std::uint32_t index, std::uint8_t* out) const;
    void writeAllocation(const UdfNode& node, std::uint8_t* out) const;
    void writeIdentifierSector(std::uint8_t* out);
    // The next identifier descriptor of the current directory; false when none is left.
    bool nextIdentifier(std::uint32_t tagLocation);
    void finishNode();

    const ImagePlan& plan_;
    std::uint32_t base_;
    std::uint32_t sector_; // image sector written next
    bool consistent_ = true;

    // Where the walk stands.
    std::size_t node_ = 0;
    bool entryWritten_ = false;        // the current node's file entry is out
    std::uint32_t fidSectorsDone_ = 0; // of the current directory
    std::uint32_t fidBytesDone_ = 0;
    bool parentDone_ = false;
    const LayoutFile* child_ = nullptr; // next child to describe
    std::size_t childNode_ = 0;
    std::vector<std::uint8_t> pending_; // a descriptor not yet (fully) written
    std::size_t pendingOffset_ = 0;
};

} // namespace dw
