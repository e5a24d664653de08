#include "job/plan/SplitSources.h"

#include "job/plan/DiscPath.h"

namespace job {

std::string SplitSources::makeSplitSource(PlanRow& row) {
    shortener_.shortenIfLonger(row, kPieceNameLengthLimit);
    const std::string leaf(discpath::leaf(row.name));
    row.name += discpath::kSeparator;
    row.type = PlanRowType::SplitSource;
    return row.name + leaf;
}

PlanRow SplitSources::piece(const PlanRow& source, const std::string& pieceName, int number,
                            std::int64_t start, std::int64_t size) {
    PlanRow piece;
    piece.flag = RowFlag::Nested;
    piece.name = pieceName;
    piece.type = PlanRowType::Piece;
    piece.sourcePath = source.sourcePath;
    piece.splitNo = number;
    piece.startPos = start;
    piece.size = size;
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
        if (joliet)
            return remaining > kGigabyteLastPieceLimit ? kGigabytePieceSize : remaining;
        return std::min(remaining, kLargestPiece);
    };

    // Rebuilt into a second vector only when a file is split, so no row is inserted in the
    // middle of a large vector.
    std::vector<PlanRow> out;
    bool rebuilding = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (context_.host.yieldAndCheckStop())
            return false;
        if (!needsSplit(rows[i])) {
            if (rebuilding)
                out.push_back(std::move(rows[i]));
            continue;
        }
        if (!rebuilding) {
            rebuilding = true;
            out.reserve(rows.size() + 64);
            std::move(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i),
                      std::back_inserter(out));
        }
        PlanRow& source = out.emplace_back(std::move(rows[i]));
        const std::string pieceName = makeSplitSource(source);
        const PlanRow sourceCopy = source;
        std::int64_t pos = 0;
        for (int k = 1; pos < sourceCopy.size; ++k) {
            const std::int64_t size = pieceSize(sourceCopy.size - pos);
            out.push_back(piece(sourceCopy, pieceName, k, pos + 1, size));
            pos += size;
        }
    }
    if (rebuilding)
        rows.swap(out);
    return true;
}

} // namespace job
