#include "restore/RestoreDiscList.h"

#include "job/DiscLabel.h"
#include "job/plan/PlanConstants.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTree.h"

#include <algorithm>
#include <bitset>

namespace restore {

bool isRowTicked(const RestoreTreeRow& row, bool onlyFiles) {
    return row.check == RestoreCheckState::Checked ||
           (!onlyFiles && row.check == RestoreCheckState::Partly);
}

RestoreTreeRow pieceRow(const RestoreTreeRow& split, int m) {
    RestoreTreeRow piece = split;
    piece.kind = kKindPiece;
    piece.setPathOnDisc(piecePathOnDisc(pieceDiscPath(split.pathOnDisc()), m));
    piece.setOriginName(QString());
    piece.disc = split.pieceDiscs().mid((m - 1) * 3, 3).toInt();
    piece.setDiscText(QString::number(piece.disc));
    piece.check = RestoreCheckState::Checked;
    return piece;
}

bool collectRestoreDiscs(RestoreTree& tree, bool onlyFiles, std::vector<int>& discs,
                         const std::function<bool()>& stopRequested) {
    // One mark per disc a backup can have (the load refused any other disc): the rows of a
    // large index may name the same discs many times over.
    std::bitset<job::kDiscLimit + 1> needed;
    std::vector<RestoreTree::RowBlock> pieces;
    bool stopped = false;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        if (stopRequested()) {
            stopped = true;
            break;
        }
        const RestoreTreeRow& row = tree.row(r);
        if (!isRowTicked(row, onlyFiles) || (row.kind != kKindFile && row.kind != kKindSplitFile))
            continue;
        for (int d = std::max(row.firstDisc, 1); d <= std::min(row.lastDisc, job::kDiscLimit); ++d)
            needed.set(static_cast<std::size_t>(d));
        if (row.kind != kKindSplitFile)
            continue;
        RestoreTree::RowBlock& block = pieces.emplace_back();
        block.before = r + 1;
        block.rows.reserve(static_cast<std::size_t>(std::max<int>(row.pieceCount, 0)));
        for (int m = 1; m <= row.pieceCount; ++m)
            block.rows.push_back(pieceRow(row, m));
    }
    // All at once: one by one, an index of many split files would take time in the square of
    // its size.
    tree.insertRows(std::move(pieces));
    // Ascending whatever order the index lists them in.
    discs.clear();
    for (int d = 1; d <= job::kDiscLimit; ++d) {
        if (needed.test(static_cast<std::size_t>(d)))
            discs.push_back(d);
    }
    return !stopped;
}

void removePieceRows(RestoreTree& tree) {
    tree.removeRowsIf([](const RestoreTreeRow& row) { return row.kind == kKindPiece; });
}

QString backupDiscLabel(int disc) {
    return job::discLabel(disc, true, QString());
}

} // namespace restore
