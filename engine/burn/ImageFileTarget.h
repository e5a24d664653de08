#pragma once
// An image file as a burn's target: created (or truncated) when the build is set up, written
// chunk by chunk, each chunk whole.

#include "engine/burn/ImageTarget.h"

#include <memory>
#include <string>

namespace dw {

class ImageFileTarget : public ImageTarget {
public:
    // Creates or truncates `path`; null with `systemError` set when that fails.
    static std::unique_ptr<ImageFileTarget> create(const std::string& path, int& systemError);
    ~ImageFileTarget() override;

    bool begin() override { return true; }
    bool write(Chunk& chunk) override;
    // Half a megabyte in one system call, the writer woken once for it: with more, the chunks'
    // bytes have left the processor's cache by the time they are written.
    std::size_t chunksAtOnce() const override { return 8; }
    std::size_t writeInOrder(std::span<Chunk* const> chunks) override;
    bool close() override;
    // A file that cannot be written to the end is reported as one that could not be created.
    PendingEngineError failure() const override { return {EngineError::CannotCreateFile, path_}; }

private:
    ImageFileTarget(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
};

} // namespace dw
