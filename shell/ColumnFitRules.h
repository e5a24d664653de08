#pragma once
// How the backup contents grid widens its columns once the window gives it room enough.
// Widths are in twips (1440 per inch), as the rule was made for; the window converts its
// pixels. (The restore tree fits its columns to their content itself.)

namespace shell {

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
bool fitContentsColumns(ContentsColumnWidths& columns, double gridWidth);

} // namespace shell
