#pragma once
// The image file an image build wrote, as the verification reads it.

#include "engine/burn/WrittenImage.h"

#include "base/UniqueFd.h"

#include <string>

namespace dw {

class ImageFileReadBack : public WrittenImage {
public:
    explicit ImageFileReadBack(std::string path) : path_(std::move(path)) {}

    bool open() override;
    bool read(std::uint32_t sector, std::uint32_t sectors, std::size_t bytes,
              std::uint8_t* out) override;
    void close() override { fd_.reset(); }

private:
    std::string path_;
    base::UniqueFd fd_;
};

} // namespace dw
