#pragma once
// The error list of the restore page: one row per file the restore could not copy.

#include "core/grids/RowGrid.h"

namespace core {

struct RestoreErrorRow {
    static constexpr int kColumns = 5;

    QString drive;
    QString discNumber; // left empty
    QString labelId;
    QString errorNote;
    QString filePath;

    QString cell(int column) const;
};

class RestoreErrorGrid final : public RowGrid<RestoreErrorRow> {
    Q_OBJECT

public:
    using RowGrid::RowGrid;

    int columnCount() const override { return RestoreErrorRow::kColumns; }
    GridColumn column(int column) const override;

    // Appends a row and makes it the current row, scrolled into view; returns the row.
    int add(const QString& drive, const QString& label, const QString& note, const QString& path);

    // Back to the caption row.
    void clear() { replaceRows({}); }
};

} // namespace core
