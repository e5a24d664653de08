#pragma once
// Printing a grid as it is shown (hidden rows and columns left out). The windows print
// through Qt's print service after the printer dialog.

#include <QString>

namespace core {

class TextGrid;

enum class PrintOrientation { Portrait = 1, Landscape = 2 };

struct PrintJob {
    QString documentName;
    PrintOrientation orientation = PrintOrientation::Portrait;
    int leftRightMarginTwips = 700;
    int topBottomMarginTwips = 600;
};

class GridPrinter {
public:
    virtual ~GridPrinter() = default;

    // False when nothing was printed (no printer, the dialog cancelled, a failure).
    virtual bool print(const TextGrid& grid, const PrintJob& job) = 0;
};

} // namespace core
