#include "restore/IndexContentCheck.h"

#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"

#include <array>

namespace restore {

namespace {

// The fields of an index line, as the backup's index writer lays them out.
enum Field {
    kFieldTag = 0, // header
    kFieldName = 1,
    kFieldOrigin = 2,
    kFieldSize = 3,
    kFieldType = 4,
    kFieldSplit = 6, // split file: its piece count; piece: its number
    kFieldStart = 7, // split file: its first disc
    kFieldEnd = 8,   // split file: its last disc
    kFieldDisc = 9,  // header: the disc count
};

constexpr std::int64_t kTypeSplitFile = 3;
constexpr std::int64_t kTypePiece = 4;

using Fields = std::array<QStringView, IndexTable::kColumns>;

// The first ten fields of a line; missing ones are empty.
Fields fieldsOf(QStringView line) {
    Fields fields{};
    qsizetype start = 0;
    for (QStringView& field : fields) {
        const qsizetype tab = line.indexOf(u'\t', start);
        field = line.mid(start, tab < 0 ? line.size() - start : tab - start);
        if (tab < 0)
            break;
        start = tab + 1;
    }
    return fields;
}

bool within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

} // namespace

void IndexContentCheck::takeHeader(QStringView line) {
    const Fields fields = fieldsOf(line);
    discCount_ = LeadingNumber64(fields[kFieldDisc]);
    if (!fields[kFieldTag].startsWith(u"VORKAN") || !within(discCount_, 1, job::kDiscLimit))
        valid_ = false;
}

void IndexContentCheck::takeEntry(QStringView line) {
    if (!valid_)
        return;
    const Fields fields = fieldsOf(line);
    const QStringView origin = fields[kFieldOrigin];
    const std::int64_t disc = LeadingNumber64(fields[kFieldDisc]);
    if (!IsRestorableIndexPath(fields[kFieldName]) ||
        (!origin.isEmpty() && !IsRestorableIndexPath(origin)) ||
        !within(LeadingNumber64(fields[kFieldSize]), 0, kMaxIndexedSize) ||
        !within(disc, 1, discCount_)) {
        valid_ = false;
        return;
    }
    const std::int64_t type = LeadingNumber64(fields[kFieldType]);
    if (type == kTypePiece) {
        takePiece(LeadingNumber64(fields[kFieldSplit]), disc);
        return;
    }
    if (piecesLeft_ > 0) { // the split file before has fewer pieces than it says
        valid_ = false;
        return;
    }
    if (type != kTypeSplitFile)
        return;
    const std::int64_t pieces = LeadingNumber64(fields[kFieldSplit]);
    const std::int64_t first = LeadingNumber64(fields[kFieldStart]);
    const std::int64_t last = LeadingNumber64(fields[kFieldEnd]);
    if (!within(pieces, 1, kMaxIndexedPieces) || first != disc || !within(last, first, discCount_)) {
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
