#pragma once
// What the lines of a backup index must hold before the restore takes them. The index comes
// from a disc, and the tree, the selection and the restore go by its names, sizes, discs and
// pieces without asking again, so an index that holds what the backup's index writer never
// writes is refused as a whole:
// - the header's first field begins with "VORKAN" and its disc count is 1 to 100, the most
//   discs a backup has;
// - the header line, and an entry's Name on Disc and Origin Name, are UTF-8, as the backup
//   writes them (a Joliet disc cannot hold other names);
// - every number field is plain decimal digits within its bound, or empty where the backup
//   leaves a zero out (a modified stamp, a split number, a start or an end): the header's
//   counts are 32-bit values, its total size at most kMaxIndexedSize, its type field 0 and its
//   backup time a stamp; an entry's flag is 1 or 2, its type 1 to 4, its modified stamp 14
//   digits, its split number at most kMaxIndexedPieces and its start and end at most
//   kMaxIndexedSize;
// - an entry's Name on Disc, and its Origin Name when it has one, is a path that stays below
//   the target folder (isRestorableIndexPath), exactly as written: the restore uses it so;
// - an entry's size is 0 to kMaxIndexedSize, its disc 1 to the header's disc count;
// - a split file (type 3) has 1 to kMaxIndexedPieces pieces, its first disc is its own disc
//   and its last disc is not before its first; its piece lines (type 4) follow it directly,
//   as many as it has, numbered from 1, on discs that never go back, the first on its first
//   disc and the last on its last;
// - a piece line stands nowhere else.
// Numbers that pass are read as the tree reads them (leadingNumber64). Each line is checked
// once, as it comes; only the split file being read is kept.

#include "job/plan/PlanConstants.h"
#include "restore/IndexTable.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>

namespace restore {

// No file of a backup is larger than all its discs together: 100 of the largest type.
inline constexpr std::int64_t kMaxIndexedSize =
    std::int64_t{job::kDiscLimit} * std::ranges::max(job::kDiscCapacity);

// A split file's piece count is a 16-bit value of the restore tree.
inline constexpr int kMaxIndexedPieces = 32'767;

class IndexContentCheck {
public:
    // Line 1 as read, and split into its fields.
    void takeHeader(QByteArrayView text, const IndexLineBytes& line);
    // Every later line, in order.
    void takeEntry(const IndexLineBytes& line);
    // The lines have ended: true when every one held what it must.
    bool finish();
    // A line held what the index may not: it is refused whatever follows.
    bool refused() const { return !valid_; }

private:
    void takePiece(std::int64_t number, std::int64_t disc);

    bool valid_ = true;
    std::int64_t discCount_ = 0;
    // The split file whose pieces come next: piecesLeft of its pieces are still to come.
    std::int64_t piecesLeft_ = 0;
    std::int64_t nextPiece_ = 0;
    std::int64_t lastDisc_ = 0;
    std::int64_t pieceDisc_ = 0; // the disc of the piece before, at first the first disc
};

} // namespace restore
