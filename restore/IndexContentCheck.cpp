/*
 * Validates a backup index line by line as it is read. takeHeader must come first: it records the
 * disc count that bounds every entry's disc field. takeEntry checks each entry's fields. A
 * split-file entry starts a run that its piece lines must then fill in number order, on discs that
 * never go back. The first failure sets valid_ false for good, and later entries are skipped.
 * finish also fails when a split file is still owed pieces.
 */
#include "restore/IndexContentCheck.h"

#include "base/Utf.h"
#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
#include "restore/RestoreTreeRow.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace restore {

namespace {

// The header's counts (files, split files, pieces, entries) are 32-bit values.
constexpr std::int64_t kMaxHeaderCount = INT32_MAX;
// A modified stamp: yyyymmddhhmmss.
constexpr qsizetype kStampDigits = 14;

// Both bounds are inclusive.
bool within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

// Decimal digits only, of a value from `low` to `high`.
bool isPlainNumber(QByteArrayView field, std::int64_t low, std::int64_t high) {
    if (field.isEmpty())
        return false;
    std::int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        // With high 2, "3" fails at the first digit, and "10" fails at the second digit once the
        // value reaches 10.
        value = value * 10 + (c - '0');
        if (value > high) // before it could overflow: every bound is far below INT64_MAX / 10
            return false;
    }
    // The value only grows digit by digit, so the lower bound is checked once at the end.
    return value >= low;
}

// A field the writer leaves empty for a zero.
bool isPlainNumberOrEmpty(QByteArrayView field, std::int64_t high) {
    return field.isEmpty() || isPlainNumber(field, 0, high);
}

bool isStampOrEmpty(QByteArrayView field) {
    // Only the length and the digits are checked, not month or day ranges.
    return field.isEmpty() ||
           (field.size() == kStampDigits &&
            std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

bool isUtf8(QByteArrayView text) {
    return base::isValidUtf8(std::string_view(text.data(), static_cast<std::size_t>(text.size())));
}

} // namespace

void IndexContentCheck::takeHeader(QByteArrayView text, const IndexLineBytes& line) {
    const auto& fields = line.fields;
    // Read before the checks run. If the header fails, valid_ is false and takeEntry ignores every
    // entry, so a bad count is never used.
    discCount_ = leadingNumber64(fields[kFieldDisc]);
    if (!fields[kFieldTag].startsWith("VORKAN") || !isUtf8(text) ||
        !isPlainNumber(fields[kFieldDisc], 1, job::kDiscLimit) ||
        !isPlainNumber(fields[kFieldOrigin], 0, kMaxHeaderCount) || // files
        !isPlainNumber(fields[kFieldSize], 0, kMaxIndexedSize) ||   // bytes
        !isPlainNumber(fields[kFieldType], 0, 0) ||                 // "0"
        !isStampOrEmpty(fields[kFieldModified]) ||                  // the backup's time
        !isPlainNumber(fields[kFieldSplit], 0, kMaxHeaderCount) ||  // split files
        !isPlainNumber(fields[kFieldStart], 0, kMaxHeaderCount) ||  // pieces
        !isPlainNumber(fields[kFieldEnd], 0, kMaxHeaderCount))      // entries
        valid_ = false;
}

void IndexContentCheck::takeEntry(const IndexLineBytes& line) {
    if (!valid_)
        return;
    const auto& fields = line.fields;
    const QByteArrayView name = fields[kFieldName];
    const QByteArrayView origin = fields[kFieldOrigin];
    // The origin may be empty; when present it must pass the same path and UTF-8 checks as the
    // name.
    if (!isRestorableIndexPath(name) || !isUtf8(name) ||
        (!origin.isEmpty() && (!isRestorableIndexPath(origin) || !isUtf8(origin))) ||
        !isPlainNumber(fields[kFieldFlag], 1, 2) ||
        !isPlainNumber(fields[kFieldSize], 0, kMaxIndexedSize) ||
        !isPlainNumber(fields[kFieldType], kKindFolder, kKindPiece) ||
        !isStampOrEmpty(fields[kFieldModified]) ||
        !isPlainNumberOrEmpty(fields[kFieldSplit], kMaxIndexedPieces) ||
        !isPlainNumberOrEmpty(fields[kFieldStart], kMaxIndexedSize) ||
        !isPlainNumberOrEmpty(fields[kFieldEnd], kMaxIndexedSize) ||
        !isPlainNumber(fields[kFieldDisc], 1, discCount_)) {
        valid_ = false;
        return;
    }
    const std::int64_t disc = leadingNumber64(fields[kFieldDisc]);
    const std::int64_t type = leadingNumber64(fields[kFieldType]);
    // A piece line carries its piece number in the split field.
    if (type == kKindPiece) {
        takePiece(leadingNumber64(fields[kFieldSplit]), disc);
        return;
    }
    if (piecesLeft_ > 0) { // the split file before has fewer pieces than it says
        valid_ = false;
        return;
    }
    // Only split-file entries start a run of pieces; other kinds need no further checks.
    if (type != kKindSplitFile)
        return;
    const std::int64_t pieces = leadingNumber64(fields[kFieldSplit]);
    const std::int64_t first = leadingNumber64(fields[kFieldStart]);
    const std::int64_t last = leadingNumber64(fields[kFieldEnd]);
    // A split file must start on its own disc and end between there and the last disc. With 5
    // discs, an entry on disc 2 with start 2 and end 4 passes; start 3 fails.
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
    // piecesLeft_ below 1 means a piece with no open split file. With start 2 and end 3, pieces on
    // discs 2, 2, 3 pass. Pieces on discs 2, 3, 2 fail at the third piece.
    if (piecesLeft_ < 1 || number != nextPiece_ || !within(disc, pieceDisc_, lastDisc_) ||
        (first && disc != pieceDisc_) || (last && disc != lastDisc_)) {
        valid_ = false;
        return;
    }
    --piecesLeft_;
    ++nextPiece_;
    // Recording this disc keeps each later piece from lying on an earlier disc.
    pieceDisc_ = disc;
}

bool IndexContentCheck::finish() {
    // A split file short of pieces at the end of the index fails here, because no following entry
    // caught it.
    return valid_ && piecesLeft_ == 0;
}

} // namespace restore
