#pragma once
// Printing a grid through Qt's print service: the printer dialog, then the shown rows
// and columns as a table, the caption row repeated on every page, text colours and
// backgrounds as on screen, cells too long for their column cut with an ellipsis.

#include "core/grids/GridPrinter.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

namespace core {

class QtGridPrinter final : public GridPrinter {
public:
    explicit QtGridPrinter(QWidget* owner = nullptr) : owner_(owner) {}

    bool print(const TextGrid& grid, const PrintJob& job) override;

    // Sets the job's document name, orientation and margins on the printer.
    static void setUp(QPrinter& printer, const PrintJob& job);

    // Prints onto a printer that is set up; false when it cannot be painted on.
    static bool render(const TextGrid& grid, QPrinter& printer);

private:
    QPointer<QWidget> owner_;
};

} // namespace core
