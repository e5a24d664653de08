#include "restore/IndexContentCheck.h"

#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
#include "restore/RestoreTreeRow.h"

namespace restore {

namespace {

bool within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

} // namespace

void IndexContentCheck::takeHeader(const IndexLineBytes& line) {
    const auto& fields = line.fields;
    discCount_ = leadingNumber64(fields[kFieldDisc]);
    if (!fields[kFieldTag].startsWith("VORKAN") || !within(discCount_, 1, job::kDiscLimit))
        valid_ = false;
}

void IndexContentCheck::takeEntry(const IndexLineBytes& line) {
    if (!valid_)
        return;
    const auto& fields = line.fields;
    const QByteArrayView origin = fields[kFieldOrigin];
    const std::int64_t disc = leadingNumber64(fields[kFieldDisc]);
    if (!isRestorableIndexPath(fields[kFieldName]) ||
        (!origin.isEmpty() && !isRestorableIndexPath(origin)) ||
        !within(leadingNumber64(fields[kFieldSize]), 0, kMaxIndexedSize) ||
        !within(disc, 1, discCount_)) {
        valid_ = false;
        return;
    }
    const std::int64_t type = leadingNumber64(fields[kFieldType]);
    if (type == kKindPiece) {
        takePiece(leadingNumber64(fields[kFieldSplit]), disc);
        return;
    }
    if (piecesLeft_ > 0) { // the split file before has fewer pieces than it says
        valid_ = false;
        return;
    }
    if (type != kKindSplitFile)
        return;
    const std::int64_t pieces = leadingNumber64(fields[kFieldSplit]);
    const std::int64_t first = leadingNumber64(fields[kFieldStart]);
    const std::int64_t last = leadingNumber64(fields[kFieldEnd]);
    if (!within(pieces, 1, kMaxIndexedPieces) || first != disc ||
        !within(last, first, discCount_)) {
        valid_ = false;
        return;
    }
    piecesLeft_ = pieces;
    nextPiece_ = 1;
    lastDisc_ = last;
    pieceDisc_ = first;
}

void IndexContentCheck::takePiece(std::int64_t number, std::int64_t disc) {
    const bool first = nextPiece_ == 1;
    const bool last = piecesLeft_ == 1;
    if (piecesLeft_ < 1 || number != nextPiece_ || !within(disc, pieceDisc_, lastDisc_) ||
        (first && disc != pieceDisc_) || (last && disc != lastDisc_)) {
        valid_ = false;
        return;
    }
    --piecesLeft_;
    ++nextPiece_;
    pieceDisc_ = disc;
}

bool IndexContentCheck::finish() {
    return valid_ && piecesLeft_ == 0;
}

} // namespace restore
