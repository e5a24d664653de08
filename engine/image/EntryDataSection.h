#pragma once
// The data area: the data of every file entry that is neither a directory, imported nor empty,
// in entry-list order, each on its planned extent.

#include "engine/image/ImagePlan.h"
#include "engine/image/ImageSection.h"
#include "engine/image/SourceReadAhead.h"
#include "engine/image/SourceStream.h"

#include <cstdint>
#include <list>
#include <string>

namespace dw {

class LayoutTree;
struct LayoutFile;

class EntryDataSection : public ImageSection {
public:
    EntryDataSection(const ImagePlan& plan, LayoutTree& tree, SourceFiles& files,
                     SourceErrorHandler& errors);

    bool write(std::span<std::uint8_t> out) override;
    bool complete() const override;
    bool readsFiles() const override { return true; }

    std::string failedPath() const override { return stream_.path(); }
    void endReading() override { readAhead_.stop(); }

private:
    // Moves to the next entry that carries data here; false when none is left.
    bool startNextEntry();

    std::list<LayoutFile>& files_;
    std::list<LayoutFile>::iterator next_;
    LayoutFile* current_ = nullptr;
    SourceReadAhead readAhead_;
    bool readAheadTaken_ = false; // the current entry's data was read ahead
    SourceStream stream_;
    std::uint64_t position_ = 0; // sectors of the data area written so far
    bool consistent_ = true;
};

} // namespace dw
