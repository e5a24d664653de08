#pragma once
// The column fits of the backup contents grid and the restore tree, applied to a grid's
// header: its pixels are turned into twips for the rules and back.

class QHeaderView;

namespace core {

// nameColumn: the Name on Disc column; the size and type columns follow it.
void FitContentsGridColumns(QHeaderView& header, int nameColumn, double twipsPerPixel);

// firstColumn: the tree's column 0; its columns 1 to 5 follow it.
void FitRestoreTreeColumns(QHeaderView& header, int firstColumn, double twipsPerPixel);

} // namespace core
