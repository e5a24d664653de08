#pragma once
// The directory area of one tree (ISO or Joliet): every directory's records in directory-list
// order, each directory on its planned sectors.

#include "engine/image/DirectoryRecords.h"
#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"

#include <cstdint>
#include <list>

namespace dw {

class LayoutTree;

class DirectoryAreaSection : public SectorSection {
public:
    DirectoryAreaSection(const ImagePlan& plan, const LayoutTree& tree, NameTree names,
                         std::uint32_t start);

    bool complete() const override { return consistent_ && dir_ == dirs_.end(); }

protected:
    void writeSector(std::uint8_t* out) override;

private:
    std::uint32_t extentOf(const LayoutDir& dir) const;
    std::uint32_t sizeOf(const LayoutDir& dir) const;
    std::size_t writeEntry(std::uint8_t* at, const LayoutFile& entry) const;

    const ImagePlan& plan_;
    const std::list<LayoutDir>& dirs_;
    NameTree names_;
    std::uint32_t start_;
    std::list<LayoutDir>::const_iterator dir_;
    std::uint32_t sectorInDir_ = 0;
    const LayoutFile* child_ = nullptr; // next record of the current directory
    bool consistent_ = true;
};

} // namespace dw
