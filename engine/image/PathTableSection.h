#pragma once
// One path table (ISO or Joliet, little- or big-endian), streamed record by record; records run
// on across sector ends and the table's last sector is zero-filled.

#include "engine/image/DirectoryRecords.h"
#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"

#include <cstdint>
#include <vector>

namespace dw {

class PathTableSection : public SectorSection {
public:
    enum class ByteOrder { Little, Big };

    PathTableSection(const ImagePlan& plan, NameTree tree, ByteOrder order, std::uint32_t start);

    bool complete() const override;

protected:
    void writeSector(std::uint8_t* out) override;

private:
    void makeRecord(const LayoutDir& dir);

    const ImagePlan& plan_;
    NameTree tree_;
    ByteOrder order_;
    std::uint32_t start_;
    std::uint32_t tableBytes_;
    std::size_t next_ = 0; // index into the path-table order
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> record_;
    std::size_t recordOffset_ = 0;
};

} // namespace dw
