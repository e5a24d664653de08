/*
 * Converts the contents grid's three column widths from pixels to twips, lets fitContentsColumns
 * rework them against the grid's width, and writes the results back to the header in pixels.
 */
#include "shell/ui/GridColumnFits.h"

#include "shell/ColumnFitRules.h"

#include <QHeaderView>

#include <cmath>

namespace shell::ui {

namespace {

// The grid's own width: its header spans the grid's viewport only.
double gridWidthTwips(const QHeaderView& header, double twipsPerPixel) {
    const QWidget* grid = header.parentWidget();
    return (grid ? grid->width() : header.width()) * twipsPerPixel;
}

int pixels(double twips, double twipsPerPixel) {
    // Rounds to the nearest pixel; for example, 1500 twips at 15 twips per pixel gives 100.
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

} // namespace

void fitContentsGridColumns(QHeaderView& header, int nameColumn, double twipsPerPixel) {
    // The name column and the two after it must exist; with fewer sections nothing changes.
    if (header.count() < nameColumn + 3)
        return;
    ContentsColumnWidths columns{header.sectionSize(nameColumn) * twipsPerPixel,
                                 header.sectionSize(nameColumn + 1) * twipsPerPixel,
                                 header.sectionSize(nameColumn + 2) * twipsPerPixel};
    if (!fitContentsColumns(columns, gridWidthTwips(header, twipsPerPixel)))
        return;
    header.resizeSection(nameColumn, pixels(columns.name, twipsPerPixel));
    header.resizeSection(nameColumn + 1, pixels(columns.size, twipsPerPixel));
    header.resizeSection(nameColumn + 2, pixels(columns.type, twipsPerPixel));
}

} // namespace shell::ui
