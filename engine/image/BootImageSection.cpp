#include "engine/image/BootImageSection.h"

namespace dw {

// The plan keeps the size measured when the boot image was chosen; a file that has shrunk since
// is handled as a source that ends early.
BootImageSection::BootImageSection(const ImagePlan& plan, SourceFiles& files,
                                   SourceErrorHandler& errors)
    : ImageSection(plan.bootImageSectors), stream_(files, errors) {
    stream_.begin(plan.options.bootImagePath, 0, plan.options.bootImageBytes);
}

bool BootImageSection::write(std::span<std::uint8_t> out) {
    return stream_.write(out.data(), out.size());
}

} // namespace dw
