#pragma once
// do_Prepare's planning: every sector of the image, from the layout tree and the image options.

#include "engine/image/ImageOptions.h"
#include "engine/image/ImagePlan.h"

#include <cstdint>
#include <optional>

namespace dw {

class LayoutTree;

class ImagePlanner {
public:
    ImagePlanner(LayoutTree& tree, const ImageOptions& options) : tree_(tree), options_(options) {}

    // Plans the image, setting the planned values of the tree's directories and entries; none
    // when no sound image can be made: with the UDF bridge, data of an imported entry below
    // the partition start (its logical block would be negative), or an image too large for
    // 32-bit sector numbers. `nowUtc` is the UDF recording time.
    std::optional<ImagePlan> plan(std::int64_t nowUtc);

private:
    void planDescriptors();
    void planPathTables();
    void planDirectoryAreas();
    bool planFileExtents();
    void planUdfFileEntries();

    LayoutTree& tree_;
    ImageOptions options_;
    ImagePlan plan_;
    std::uint64_t cursor_ = 0;
};

} // namespace dw
