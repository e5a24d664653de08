#pragma once
// The output grid of an action page: one DiscRecord row per processed disc, under the
// eight record columns and two empty, hidden ones. Which columns show and how wide they
// start depend on the page.

#include "core/grids/PackedTextRows.h"
#include "core/grids/TextGrid.h"
#include "core/program/ShellState.h"
#include "core/records/DiscRecord.h"

namespace core {

class OutputGrid final : public TextGrid {
    Q_OBJECT

public:
    static constexpr int kColumns = 10;

    explicit OutputGrid(ActionPage page, QObject* parent = nullptr)
        : TextGrid(parent), page_(page) {}

    ActionPage page() const { return page_; }

    int dataRows() const override { return static_cast<int>(rows_.size()); }
    int columnCount() const override { return kColumns; }
    GridColumn column(int column) const override;

    // Appends the record of a processed disc; returns its row.
    int append(const DiscRecord& record);

    DiscRecord record(int row) const;

    // Back to the caption row.
    void clear();

protected:
    QString dataText(int row, int column) const override;

private:
    ActionPage page_;
    PackedTextRows rows_{DiscRecord::kColumns};
};

} // namespace core
