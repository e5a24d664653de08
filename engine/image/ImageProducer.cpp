/*
 * Builds the image as an ordered list of sections when constructed, then streams them. The
 * constructor adds the header sections and then the data sections. Each add() grows planned_ by
 * the section's size, and expectPosition() compares that running sum with the plan's sector where
 * the next part must begin. produce() walks sections_ through current_ and doneInCurrent_, so each
 * call goes on where the last one stopped. complete() joins the position checks, the produced
 * count and each section's own check.
 */
#include "engine/image/ImageProducer.h"

#include "engine/image/BootImageSection.h"
#include "engine/image/BufferSection.h"
#include "engine/image/ByteFields.h"
#include "engine/image/DirectoryAreaSection.h"
#include "engine/image/ElTorito.h"
#include "engine/image/EntryDataSection.h"
#include "engine/image/GeneratedSection.h"
#include "engine/image/PathTableSection.h"
#include "engine/image/UdfFileEntryArea.h"
#include "engine/image/UdfVolumeStructures.h"

#include <algorithm>
#include <cstring>

namespace dw {

ImageProducer::ImageProducer(LayoutTree& tree, std::shared_ptr<const ImagePlan> plan,
                             ImageOrigin origin, VolumeLabel label, std::int64_t nowUtc,
                             SourceFiles& files, SourceErrorHandler& errors)
    : plan_(std::move(plan)), origin_(origin) {
    // The UDF structures exist only with the bridge; otherwise udf_ stays null, which the UDF
    // sections and the tail's generator below test for.
    if (plan_->options.udfBridge)
        udf_ = std::make_unique<UdfVolumeStructures>(plan_->udf, origin_.udfBase, label.wide);
    // Header sections before data sections: planned_ is a running sum, so the order of add() calls
    // is the order of the sectors in the image.
    addHeaderSections(tree, std::move(label), nowUtc);
    addDataSections(tree, files, errors);
}

ImageProducer::~ImageProducer() = default;

void ImageProducer::addHeaderSections(LayoutTree& tree, VolumeLabel label, std::int64_t nowUtc) {
    const ImagePlan& plan = *plan_;
    const std::uint32_t start = origin_.start;

    // One buffer runs from sector 0 through the terminator; a terminator at sector 18, for
    // example, gives a 19-sector buffer.
    auto descriptors = std::make_unique<BufferSection>(plan.terminatorSector + 1);
    const VolumeDescriptors volume(plan, start, std::move(label), nowUtc);
    volume.writePrimary(descriptors->sector(plan.primarySector));
    // A planned sector of 0 stands for an absent descriptor here; the boot record points at the
    // catalog by absolute sector, start plus its planned sector.
    if (plan.bootRecordSector != 0)
        eltorito::writeBootRecord(descriptors->sector(plan.bootRecordSector),
                                  start + plan.bootCatalogSector);
    if (plan.iso1999Sector != 0)
        volume.writeIso1999(descriptors->sector(plan.iso1999Sector));
    if (plan.jolietSector != 0)
        volume.writeJoliet(descriptors->sector(plan.jolietSector));
    volume.writeTerminator(descriptors->sector(plan.terminatorSector));
    add(std::move(descriptors));

    if (udf_) {
        const UdfVolumeStructures* udf = udf_.get();
        // The UDF volume area runs from just after the terminator up to kVolumeAreaEnd, with its
        // sectors generated on demand. The raw pointer stays valid because sections_ is declared
        // after udf_, so the sections are destroyed first.
        add(std::make_unique<GeneratedSection>(
            plan.terminatorSector + 1, UdfPlan::kVolumeAreaEnd - (plan.terminatorSector + 1),
            [udf](std::uint32_t sector, std::uint8_t* out) { udf->writeSector(sector, out); }));
    }
    // A mismatch is only recorded; production goes on and complete() reports false later.
    expectPosition(plan.isoL);
    using Order = PathTableSection::ByteOrder;
    // The big-endian table follows with no check of its own; its end is checked through the next
    // expected position.
    add(std::make_unique<PathTableSection>(plan, NameTree::Iso, Order::Little, start));
    add(std::make_unique<PathTableSection>(plan, NameTree::Iso, Order::Big, start));
    if (plan.options.joliet) {
        expectPosition(plan.jolietL);
        add(std::make_unique<PathTableSection>(plan, NameTree::Joliet, Order::Little, start));
        add(std::make_unique<PathTableSection>(plan, NameTree::Joliet, Order::Big, start));
    }
    expectPosition(plan.isoDirStart);
    add(std::make_unique<DirectoryAreaSection>(plan, tree, NameTree::Iso, start));
    if (plan.options.joliet) {
        expectPosition(plan.jolietDirStart);
        add(std::make_unique<DirectoryAreaSection>(plan, tree, NameTree::Joliet, start));
    }
    if (plan.options.hasBootImage()) {
        expectPosition(plan.bootCatalogSector);
        auto catalog = std::make_unique<BufferSection>(1);
        // The catalog points at the boot image by absolute sector; that image's section is added
        // later, in addDataSections.
        eltorito::writeBootCatalog(catalog->sector(0), plan.options.bootImageBytes,
                                   start + plan.bootImageSector);
        add(std::move(catalog));
    }
    // The fill starts at planned_, so it needs no expected position; the first check in
    // addDataSections confirms where it ends.
    if (plan.headerFill > 0)
        add(GeneratedSection::zeros(static_cast<std::uint32_t>(planned_), plan.headerFill));
}

void ImageProducer::addDataSections(LayoutTree& tree, SourceFiles& files,
                                    SourceErrorHandler& errors) {
    const ImagePlan& plan = *plan_;
    if (plan.options.hasBootImage()) {
        expectPosition(plan.bootImageSector);
        add(std::make_unique<BootImageSection>(plan, files, errors));
    }
    if (udf_) {
        expectPosition(plan.udf.feAreaStart);
        // File entries take udfBase rather than start, since their logical blocks count from the
        // UDF base.
        add(std::make_unique<UdfFileEntryArea>(plan, origin_.udfBase));
    }
    expectPosition(plan.dataStart);
    add(std::make_unique<EntryDataSection>(plan, tree, files, errors));

    expectPosition(plan.dataEnd());
    const UdfVolumeStructures* udf = udf_.get();
    const std::uint32_t last = plan.imageSize - 1;
    // The tail covers dataEnd() up to imageSize. With UDF, the sector equal to imageSize - 1 gets
    // the closing anchor and every other is zeros. For example, imageSize 1000 and dataEnd 990
    // give ten sectors, with 999 the anchor.
    add(std::make_unique<GeneratedSection>(static_cast<std::uint32_t>(planned_),
                                           plan.imageSize - plan.dataEnd(),
                                           [udf, last](std::uint32_t sector, std::uint8_t* out) {
                                               if (udf != nullptr && sector == last)
                                                   udf->writeClosingAnchor(out);
                                               else
                                                   std::memset(out, 0, bytes::kSectorBytes);
                                           }));
    // The sections together must come to exactly imageSize sectors.
    expectPosition(plan.imageSize);
}

void ImageProducer::add(std::unique_ptr<ImageSection> section) {
    planned_ += section->sectors();
    sections_.push_back(std::move(section));
}

void ImageProducer::expectPosition(std::uint64_t sector) {
    if (planned_ != sector)
        sectionsMatchPlan_ = false;
}

bool ImageProducer::produce(std::span<std::uint8_t> out) {
    lastReadFiles_ = false;
    // Only whole sectors are written, and a remainder under 2048 bytes is left untouched, except
    // in the past-the-plan case below, which zeroes all of out.
    while (out.size() >= bytes::kSectorBytes) {
        if (current_ == sections_.size()) {
            // Asked beyond the plan: nothing of the image is left to give.
            sectionsMatchPlan_ = false;
            std::memset(out.data(), 0, out.size());
            return true;
        }
        ImageSection& section = *sections_[current_];
        const std::uint64_t left = section.sectors() - doneInCurrent_;
        // A finished section is left here; a section of zero sectors is passed over at once.
        if (left == 0) {
            ++current_;
            doneInCurrent_ = 0;
            continue;
        }
        // As many sectors as fit from the current section: with 5 left and room for 16, 5 are
        // written now and the loop takes the other 11 from the next section.
        const std::uint64_t n = std::min<std::uint64_t>(left, out.size() / bytes::kSectorBytes);
        const std::size_t length = static_cast<std::size_t>(n * bytes::kSectorBytes);
        // True if any section touched in this call reads files, even one that finished early in
        // the call.
        lastReadFiles_ = lastReadFiles_ || section.readsFiles();
        if (!section.write(out.first(length))) {
            // The failed chunk is not counted in doneInCurrent_ or produced_.
            failedPath_ = section.failedPath();
            return false;
        }
        out = out.subspan(length);
        doneInCurrent_ += n;
        produced_ += n;
    }
    return true;
}

void ImageProducer::endReading() {
    // Every section is told, including those already finished and those never reached.
    for (const auto& section : sections_)
        section->endReading();
}

bool ImageProducer::complete() const {
    // False after a failed position check, after a produce() that ran past the plan, or when
    // produced_ differs from imageSize; only then are the sections asked.
    if (!sectionsMatchPlan_ || produced_ != plan_->imageSize)
        return false;
    return std::all_of(sections_.begin(), sections_.end(),
                       [](const auto& section) { return section->complete(); });
}

} // namespace dw
