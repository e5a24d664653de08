#pragma once
// The verify report of the backup page (its error grid): one row per planned file of
// the disc last verified, or of the disc whose report the user asked for. Rows of
// passed files may be hidden ("List error file only").

#include "core/grids/RowGrid.h"

#include <vector>

namespace core {

struct VerifyReportRow {
    static constexpr int kColumns = 3;

    QString fileName; // the name after the last "\" of the file's path on the disc
    // "PASS", "Size error", "Backup failed", "Source not found", "Source changed"
    QString result;
    QString sourcePath; // or "Backup Index", "Mendloft Installer"
    bool hidden = false;

    QString cell(int column) const;
    bool passed() const;
};

class VerifyReportGrid final : public RowGrid<VerifyReportRow> {
    Q_OBJECT

public:
    using RowGrid::RowGrid;

    int columnCount() const override { return VerifyReportRow::kColumns; }
    GridColumn column(int column) const override;
    bool isRowHidden(int row) const override;

    int append(VerifyReportRow row) { return appendRow(std::move(row)); }
    void replaceAll(std::vector<VerifyReportRow> rows) { replaceRows(std::move(rows)); }

    // Hides the rows of passed files (others keep their state), or shows every row.
    void hidePassedRows(bool hide);

    // Back to the caption row.
    void clear() { replaceRows({}); }
};

} // namespace core
