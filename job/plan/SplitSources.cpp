/*
 * Splits DVD plan rows too large for the chosen file system into a split source folder followed by
 * numbered piece rows. applySizeRule first counts the splits and pieces, then grows the vector
 * once and moves rows back from the end, using makeSplitSource for each oversized file and piece
 * for each of its parts.
 */
#include "job/plan/SplitSources.h"

#include "job/plan/DiscPath.h"

namespace job {

std::string SplitSources::makeSplitSource(PlanRow& row) {
    // Shortening comes first so that the folder and the returned piece name share the same
    // shortened leaf.
    shortener_.shortenIfLonger(row, kPieceNameLengthLimit);
    const std::string leaf(row.name.leaf());
    row.name.addTrailingSeparator();
    row.type = PlanRowType::SplitSource;
    // The folder's name with its trailing separator plus the leaf, so each piece lies inside the
    // folder under the file's own leaf.
    return row.name.str() + leaf;
}

PlanRow SplitSources::piece(const PlanRow& source, const std::string& pieceName, int number,
                            std::int64_t start, std::int64_t size) {
    PlanRow piece;
    piece.flag = RowFlag::Nested;
    piece.name = pieceName;
    piece.type = PlanRowType::Piece;
    piece.sourcePath = source.sourcePath;
    piece.sourceStamp = source.sourceStamp;
    piece.splitNo = number;
    piece.startPos = start;
    piece.size = size;
    // Positions are 1-based and endPos is inclusive: a piece with start 1 and size n ends at n.
    piece.endPos = start + size - 1;
    return piece;
}

bool SplitSources::applySizeRule(std::vector<PlanRow>& rows) {
    if (!isDvd(context_.job.discType))
        return true;
    const bool joliet = context_.job.fileSystem == FileSystemChoice::Joliet;
    const auto needsSplit = [joliet](const PlanRow& row) {
        return row.type == PlanRowType::File &&
               (joliet ? row.size > kMaxIsoFileSize : row.size >= kFourGiB);
    };
    const auto pieceSize = [joliet](std::int64_t remaining) {
        // Under Joliet the remainder stays whole as the last piece once it is no larger than
        // kGigabyteLastPieceLimit, so that piece may be larger than kGigabytePieceSize.
        if (joliet)
            return remaining > kGigabyteLastPieceLimit ? kGigabytePieceSize : remaining;
        return std::min(remaining, kLargestPiece);
    };
    const auto pieceCount = [&pieceSize](std::int64_t size) {
        std::size_t count = 0;
        for (std::int64_t remaining = size; remaining > 0; remaining -= pieceSize(remaining))
            ++count;
        return count;
    };

    std::size_t pieces = 0;
    std::size_t splits = 0;
    for (const PlanRow& row : rows) {
        // A Stop during counting returns false with the rows unchanged.
        if (context_.host.yieldAndCheckStop())
            return false;
        if (needsSplit(row)) {
            pieces += pieceCount(row.size);
            ++splits;
        }
    }
    if (splits == 0)
        return true;

    // Rows move back to their final places from the end, each split source followed by its
    // pieces, so no row is inserted in the middle of the vector.
    const std::size_t oldSize = rows.size();
    rows.resize(oldSize + pieces);
    std::size_t write = rows.size();
    EventPassPacer pacer(context_.host.progress);
    // With rows A, B, C, where B needs 3 pieces, the size becomes 6. C moves to 5, B's pieces fill
    // 2 to 4, and B itself goes to 1. splits then reaches 0, and A is already in place, as is
    // every row before the first split.
    for (std::size_t r = oldSize; splits > 0 && r-- > 0;) {
        pacer.countRows();
        if (!needsSplit(rows[r])) {
            rows[--write] = std::move(rows[r]);
            continue;
        }
        --splits;
        PlanRow source = std::move(rows[r]);
        const std::string pieceName = makeSplitSource(source);
        write -= pieceCount(source.size);
        std::int64_t pos = 0;
        for (std::size_t k = write; pos < source.size; ++k) {
            const std::int64_t size = pieceSize(source.size - pos);
            rows[k] = piece(source, pieceName, static_cast<int>(k - write + 1), pos + 1, size);
            pos += size;
        }
        rows[--write] = std::move(source);
    }
    return true;
}

} // namespace job
