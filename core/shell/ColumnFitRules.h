#pragma once
// How two grids of the main window widen their columns when the window gives them
// room: the backup contents grid once it gets wide enough, and the restore tree each
// time the restore page opens. Widths are in twips (1440 per inch), as the rules were
// made for; the window converts its pixels.

#include <array>

namespace core {

// The contents grid's Name on Disc column and the two columns after it (size, type).
struct ContentsColumnWidths {
    double name = 0;
    double size = 0;
    double type = 0;

    bool operator==(const ContentsColumnWidths&) const = default;
};

// A Name on Disc column narrower than 3200 in a grid wider than 13200 becomes 4200, and
// the size and type columns widen by 120 each; true when it changed anything. Once the
// name column is 3200 or wider nothing happens, so the widening happens once unless the
// user narrows the column again.
bool FitContentsColumns(ContentsColumnWidths& columns, double gridWidth);

// The restore tree's columns 0 to 5.
using RestoreColumnWidths = std::array<double, 6>;

// In a tree wider than 9600, column 0 takes the grid's width less columns 1 to 5 and
// 450 (rounded to a whole twip), and column 3 widens by 120, on every call. A column 0
// that would not be positive keeps its width, as a grid refuses such a width; the
// widening of column 3 still happens. True when it changed anything.
bool FitRestoreColumns(RestoreColumnWidths& columns, double gridWidth);

} // namespace core
