#pragma once
// A grid as a text file: one line per shown row from the first row asked for, the texts
// of its shown, non-empty cells joined by one TAB (empty cells are left out, so fields
// of different rows need not line up), each line ended by CR LF, UTF-8. A TAB, CR or LF
// inside a cell becomes a blank so that a row stays one line.

#include <QString>

namespace core {

class TextGrid;

class GridExport {
public:
    static QString line(const TextGrid& grid, int row);

    // Writes the file atomically: a failed export leaves an existing file as it was.
    // False with the reason in `error` when the file was not written.
    static bool write(const TextGrid& grid, int firstRow, const QString& path, QString& error);
};

} // namespace core
