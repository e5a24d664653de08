#pragma once
// An existing image file as a burn's source (do_BurnISOImage): its bytes as they are, the last
// sector and the rest of the last 64 KiB filled with zeros.

#include "engine/burn/ImageSource.h"

#include "base/UniqueFd.h"

#include <memory>
#include <string>

namespace dw {

class ImageFileSource : public ImageSource {
public:
    // Opens `path` for reading; null with `systemError` set when it cannot be opened.
    static std::unique_ptr<ImageFileSource> open(const std::string& path, int& systemError);

    std::uint64_t sectors() const override { return sectors_; }
    std::uint64_t produced() const override { return produced_; }
    bool fill(std::span<std::uint8_t> out) override;
    bool readsFiles() const override { return false; }
    bool complete() const override { return produced_ == sectors_; }
    std::string failedPath() const override { return path_; }

private:
    ImageFileSource(std::string path, base::UniqueFd fd, std::uint64_t bytes);

    std::string path_;
    base::UniqueFd fd_;
    std::uint64_t bytes_;
    std::uint64_t sectors_;
    std::uint64_t produced_ = 0;
};

} // namespace dw
