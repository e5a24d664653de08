#pragma once
// Produces a prepared image as a stream of sectors, from any start sector and UDF base: the
// system area and volume descriptors, the UDF volume structures, the path tables, the directory
// areas, the boot catalog, the boot image, the UDF file entries, the file data and the zero tail
// with the closing anchor. Each section's size comes from the plan; at the end the producer
// knows whether everything it wrote matched the plan. Memory does not grow with file sizes.

#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"
#include "engine/image/SourceErrorHandler.h"
#include "engine/image/SourceFiles.h"
#include "engine/image/VolumeDescriptors.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dw {

class LayoutTree;
class UdfVolumeStructures;

// Where the image lies on the disc: its first sector, and the UDF base of its logical blocks
// (the same as the start on a blank disc and in an image file).
struct ImageOrigin {
    std::uint32_t start = 0;
    std::uint32_t udfBase = 0;
};

class ImageProducer {
public:
    // `plan` must have been made from `tree` as it still is; `nowUtc` dates the descriptors.
    ImageProducer(LayoutTree& tree, std::shared_ptr<const ImagePlan> plan, ImageOrigin origin,
                  VolumeLabel label, std::int64_t nowUtc, SourceFiles& files,
                  SourceErrorHandler& errors);
    ~ImageProducer();
    ImageProducer(const ImageProducer&) = delete;
    ImageProducer& operator=(const ImageProducer&) = delete;

    std::uint64_t sectors() const { return plan_->imageSize; }
    std::uint64_t produced() const { return produced_; }

    // Writes the next out.size() / 2048 sectors (at most those that remain). False when a
    // source file could not be read and was not skipped; failedPath() names it.
    bool produce(std::span<std::uint8_t> out);

    // Whether the last produce() read source files (the boot image or file data).
    bool lastReadFiles() const { return lastReadFiles_; }

    // Every sector produced, and each section's content ended where the plan said.
    bool complete() const;

    const std::string& failedPath() const { return failedPath_; }

    // Nothing is produced after this: what reads source files ahead stops.
    void endReading();

private:
    void addHeaderSections(LayoutTree& tree, VolumeLabel label, std::int64_t nowUtc);
    void addDataSections(LayoutTree& tree, SourceFiles& files, SourceErrorHandler& errors);
    void add(std::unique_ptr<ImageSection> section);
    // Checks that the sections added so far end at `sector` of the plan.
    void expectPosition(std::uint64_t sector);

    std::shared_ptr<const ImagePlan> plan_;
    ImageOrigin origin_;
    std::unique_ptr<UdfVolumeStructures> udf_;
    std::vector<std::unique_ptr<ImageSection>> sections_;
    std::uint64_t planned_ = 0; // sum of the sections' sizes
    bool sectionsMatchPlan_ = true;

    std::size_t current_ = 0;
    std::uint64_t doneInCurrent_ = 0;
    std::uint64_t produced_ = 0;
    bool lastReadFiles_ = false;
    std::string failedPath_;
};

} // namespace dw
