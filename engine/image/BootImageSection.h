#pragma once
// The El Torito boot image, copied from its file right after the header area.

#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"
#include "engine/image/SourceStream.h"

namespace dw {

class BootImageSection : public ImageSection {
public:
    BootImageSection(const ImagePlan& plan, SourceFiles& files, SourceErrorHandler& errors);

    bool write(std::span<std::uint8_t> out) override;
    bool complete() const override { return stream_.remaining() == 0; }
    bool readsFiles() const override { return true; }
    std::string failedPath() const override { return stream_.path(); }

private:
    SourceStream stream_;
};

} // namespace dw
