#pragma once
// The discs a restore needs, worked out from the ticked rows of the restore tree, and the piece
// rows that stand below each ticked split file while the restore is prepared, so that the
// restore of each disc finds the pieces that disc holds.

#include "restore/RestoreTreeRow.h"

#include <functional>
#include <vector>

namespace restore {

class RestoreTree;

// A row the restore takes: checked, or partly checked unless only files are restored.
bool isRowTicked(const RestoreTreeRow& row, bool onlyFiles);

// `discs` becomes the needed discs of the ticked files and split files (a split file needs every
// disc from its first to its last), ascending and each once, and the piece rows are inserted
// below each ticked split file. `stopRequested` is asked before each row; false when it ended
// the collection (the discs and piece rows of the rows before stay).
bool collectRestoreDiscs(RestoreTree& tree, bool onlyFiles, std::vector<int>& discs,
                         const std::function<bool()>& stopRequested);

// Piece row m (from 1) of the split file `split`.
RestoreTreeRow pieceRow(const RestoreTreeRow& split, int m);

// Removes every piece row.
void removePieceRows(RestoreTree& tree);

// "Backup #" and the disc number without leading zeros: the label of backup disc n.
QString backupDiscLabel(int disc);

} // namespace restore
