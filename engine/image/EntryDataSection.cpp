/*
 * Streams the data of each entry that carries new data into the data area, in entry-list order,
 * through a SourceStream, using a read-ahead outcome when the entry qualifies. A call to write may
 * stop in the middle of an entry; current_ and the stream hold the place so the next call
 * continues there. position_ counts the sectors written and is checked against each entry's
 * planned extent. A mismatch, or sectors left over after the last entry, clears consistent_.
 */
#include "engine/image/EntryDataSection.h"

#include "engine/image/ByteFields.h"
#include "engine/layout/LayoutTree.h"

#include <algorithm>
#include <cstring>

namespace dw {

namespace {

bool carriesData(const LayoutFile& entry) {
    return !entry.isDirectory() && !entry.imported && entry.size != 0;
}

} // namespace

EntryDataSection::EntryDataSection(const ImagePlan& plan, LayoutTree& tree, SourceFiles& files,
                                   SourceErrorHandler& errors)
    : ImageSection(plan.dataSectors), files_(tree.files()), next_(files_.begin()),
      readAhead_(files, tree.files()), stream_(files, errors) {}

bool EntryDataSection::write(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // Once entries run out, the rest of the buffer is zero-filled and the call still succeeds,
        // but complete() will report false.
        if (current_ == nullptr && !startNextEntry()) {
            consistent_ = false; // more sectors planned than entries carry
            std::memset(out.data(), 0, out.size());
            position_ += out.size() / bytes::kSectorBytes;
            return true;
        }
        // Each chunk is capped at what the current entry has left, so one buffer can span several
        // entries.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), stream_.remaining()));
        // A failed stream write stops the section; failedPath then reports the stream's path.
        if (!stream_.write(out.data(), n))
            return false;
        if (stream_.skipped())
            current_->skipped = true;
        out = out.subspan(n);
        position_ += n / bytes::kSectorBytes;
        if (stream_.remaining() == 0) {
            // Read whole this time: a mark an earlier image of this layout left goes, so the
            // verification compares the entry again.
            current_->skipped = stream_.skipped();
            current_ = nullptr;
            // A read-ahead outcome is released only when this entry took one.
            if (readAheadTaken_)
                readAhead_.release();
            readAheadTaken_ = false;
        }
    }
    return true;
}

bool EntryDataSection::complete() const {
    if (!consistent_ || current_ != nullptr)
        return false;
    // The section is complete only if no later entry still carries data.
    return std::none_of(next_, files_.end(), carriesData);
}

bool EntryDataSection::startNextEntry() {
    while (next_ != files_.end() && !carriesData(*next_))
        ++next_;
    if (next_ == files_.end())
        return false;
    current_ = &*next_++;
    // The planned extent is a sector offset inside the data area, so it must equal the sectors
    // written so far.
    if (current_->extent != position_)
        consistent_ = false;
    const std::uint64_t offset =
        current_->partial ? static_cast<std::uint64_t>(current_->startBlock) * bytes::kSectorBytes
                          : 0;
    const SourceReadAhead::Outcome* readAhead =
        SourceReadAhead::readsAhead(*current_) ? readAhead_.take(*current_) : nullptr;
    readAheadTaken_ = readAhead != nullptr;
    stream_.begin(current_->sourcePath, offset, current_->size, readAhead);
    return true;
}

} // namespace dw
