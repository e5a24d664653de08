#pragma once
// A printer for tests: records each job with the grid's shown texts at that moment,
// and answers as configured.

#include "core/grids/GridPrinter.h"
#include "core/grids/TextGrid.h"

#include <QStringList>

#include <vector>

namespace core {

struct PrintedGrid {
    PrintJob job;
    QStringList rows; // each shown row's shown cells joined by "|"
};

class RecordingGridPrinter final : public GridPrinter {
public:
    bool print(const TextGrid& grid, const PrintJob& job) override {
        PrintedGrid printed{job, {}};
        for (int row = 0; row < grid.rows(); ++row) {
            if (grid.isRowHidden(row))
                continue;
            QStringList cells;
            for (int column = 0; column < grid.columnCount(); ++column) {
                if (!grid.column(column).hidden)
                    cells.append(grid.text(row, column));
            }
            printed.rows.append(cells.join(u'|'));
        }
        jobs.push_back(std::move(printed));
        return succeeds;
    }

    bool succeeds = true;
    std::vector<PrintedGrid> jobs;
};

} // namespace core
