#pragma once
// The column fit of the backup contents grid, applied to the grid's header: its pixels are
// turned into twips for the rule and back.

class QHeaderView;

namespace shell::ui {

// nameColumn: the Name on Disc column; the size and type columns follow it.
void fitContentsGridColumns(QHeaderView& header, int nameColumn, double twipsPerPixel);

} // namespace shell::ui
