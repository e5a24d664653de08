#include "restore/RestoreDiscList.h"

#include "job/DiscLabel.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTree.h"

#include <algorithm>

namespace restore {

bool IsRowTicked(const RestoreTreeRow& row, bool onlyFiles) {
    return row.check == RestoreCheckState::Checked ||
           (!onlyFiles && row.check == RestoreCheckState::Partly);
}

RestoreTreeRow PieceRow(const RestoreTreeRow& split, int m) {
    RestoreTreeRow piece = split;
    piece.kind = kKindPiece;
    piece.pathOnDisc = PiecePathOnDisc(PieceDiscPath(split.pathOnDisc), m);
    piece.originName.clear();
    piece.disc = split.pieceDiscs.mid((m - 1) * 3, 3).toInt();
    piece.discText = QString::number(piece.disc);
    piece.check = RestoreCheckState::Checked;
    return piece;
}

bool CollectRestoreDiscs(RestoreTree& tree, bool onlyFiles, std::vector<int>& discs,
                         const std::function<bool()>& stopRequested) {
    bool stopped = false;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        if (stopRequested()) {
            stopped = true;
            break;
        }
        const RestoreTreeRow& row = tree.row(r);
        if (!IsRowTicked(row, onlyFiles) || (row.kind != kKindFile && row.kind != kKindSplitFile))
            continue;
        for (int d = row.firstDisc; d <= row.lastDisc; ++d)
            discs.push_back(d);
        if (row.kind != kKindSplitFile)
            continue;
        std::vector<RestoreTreeRow> pieces;
        pieces.reserve(static_cast<std::size_t>(std::max(row.pieceCount, 0)));
        for (int m = 1; m <= row.pieceCount; ++m)
            pieces.push_back(PieceRow(row, m));
        const int count = static_cast<int>(pieces.size());
        tree.insertRows(r + 1, std::move(pieces));
        r += count;
    }
    // The index lists the discs in ascending order; a list sorted here holds for any index.
    std::sort(discs.begin(), discs.end());
    discs.erase(std::unique(discs.begin(), discs.end()), discs.end());
    return !stopped;
}

void RemovePieceRows(RestoreTree& tree) {
    for (int r = tree.rowCount(); r >= 1;) {
        if (tree.row(r).kind != kKindPiece) {
            --r;
            continue;
        }
        int first = r;
        while (first > 1 && tree.row(first - 1).kind == kKindPiece)
            --first;
        tree.removeRows(first, r - first + 1);
        r = first - 1;
    }
}

QString BackupDiscLabel(int disc) {
    return job::DiscLabel(disc, true, QString());
}

} // namespace restore
