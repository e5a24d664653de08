#pragma once
// One part of an image in stream order. Its size comes from the plan; it writes its sectors on
// demand, a few at a time, and keeps its place in between, so that the image is produced as a
// stream whatever its size.

#include <cstdint>
#include <span>
#include <string>

namespace dw {

class ImageSection {
public:
    explicit ImageSection(std::uint64_t sectors) : sectors_(sectors) {}
    virtual ~ImageSection() = default;
    ImageSection(const ImageSection&) = delete;
    ImageSection& operator=(const ImageSection&) = delete;

    std::uint64_t sectors() const { return sectors_; }

    // Writes the next out.size() / 2048 sectors (never more than remain). False when a source
    // file could not be read and was not skipped.
    virtual bool write(std::span<std::uint8_t> out) = 0;

    // After the last sector: whether the content ended exactly where the plan said it would.
    virtual bool complete() const { return true; }

    // Sections that read source files (boot image and file data) let the reader keep one chunk
    // of room in the cache queue.
    virtual bool readsFiles() const { return false; }

    // The source file that made write() fail.
    virtual std::string failedPath() const { return {}; }

    // The reader is done with the section for good (at its end, after a failure or a stop):
    // whatever reads on its behalf stops before this returns.
    virtual void endReading() {}

private:
    std::uint64_t sectors_;
};

// A section made one sector at a time.
class SectorSection : public ImageSection {
public:
    using ImageSection::ImageSection;

    bool write(std::span<std::uint8_t> out) override;

protected:
    virtual void writeSector(std::uint8_t* sector) = 0;
};

} // namespace dw
