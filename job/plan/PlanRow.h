#pragma once
// One row of the disc plan: a folder, file, split source, piece or repeated folder.

#include "job/plan/DiscName.h"
#include "job/plan/OriginName.h"
#include "job/plan/SourcePath.h"

#include <cstdint>
#include <string>

namespace job {

enum class PlanRowType : std::uint8_t {
    IndexHeader = 0,    // only in the index text, as its first line
    Folder = 1,         //
    File = 2,           // also the backup index row and the installer row
    SplitSource = 3,    // a file stored as pieces; on disc a folder named like the file
    Piece = 4,          // one byte range of a split source
    RepeatedFolder = 5, // a parent folder repeated at the top of a later disc; never indexed
};

enum class RowFlag : std::uint8_t {
    TopLevel = 1,
    Nested = 2,
};

// Empty numeric cells are held as 0: no piece number, position, disc or date is 0 when set.
struct PlanRow {
    DiscName name;         // path on disc, "\" separators; folders end in "\"
    OriginName originName; // name before shortening or renaming; empty when never changed
    SourcePath sourcePath; // native source path of a file, split source or piece
    std::int64_t size = 0;
    std::int64_t startPos = 0;  // piece: first byte (from 1); split source: first disc
    std::int64_t endPos = 0;    // piece: last byte (inclusive); split source: last disc
    std::int64_t discUsed = 0;  // bytes of the disc used up to and including this row
    std::uint64_t modified = 0; // yyyymmddhhmmss as a number
    // File, split source, piece: base::FileStamp::digest() of the source as the collection
    // listed it; 0 when it was not listed (the index and installer rows).
    std::uint64_t sourceStamp = 0;
    // Narrow, as a million rows are held at once: at most 100 discs, and pieces are numbered
    // as they are placed, a few per disc.
    std::int16_t splitNo = 0; // piece: its number; split source: number of pieces
    std::int16_t disc = 0;
    PlanRowType type = PlanRowType::File;
    RowFlag flag = RowFlag::TopLevel;
    bool marked = false; // folder already moved in front of its contents

    bool isFolderLike() const {
        return type == PlanRowType::Folder || type == PlanRowType::SplitSource ||
               type == PlanRowType::RepeatedFolder;
    }
    // Bytes the row takes on a disc besides the per-row overhead.
    std::int64_t plannedBytes() const {
        return type == PlanRowType::Folder || type == PlanRowType::SplitSource ? 0 : size;
    }
};

} // namespace job
