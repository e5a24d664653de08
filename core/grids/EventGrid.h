#pragma once
// The event grid of an action page: one line per step of the running action, the time
// it was added ("hh:mm:ss") and the message, styled by the line's severity. The current cell
// always stays in the message column.

#include "core/grids/EventLine.h"
#include "core/grids/PackedTextRows.h"
#include "core/grids/TextGrid.h"

#include <QTime>

#include <cstdint>
#include <vector>

namespace core {

// The row-wide background, applied after the style and replacing its background.
enum class EventBackground : std::uint8_t { None, Information, Highlight, DriveInUse };

class EventGrid final : public TextGrid {
    Q_OBJECT

public:
    static constexpr int kTimeColumn = 0;
    static constexpr int kMessageColumn = 1;

    using TextGrid::TextGrid;

    int dataRows() const override { return static_cast<int>(lines_.size()); }
    int columnCount() const override { return 2; }
    GridColumn column(int column) const override;
    CellStyle cellStyle(int row, int column) const override;
    int captionHeightTwips() const override { return 300; }

    // Appends a line; returns its row.
    int append(QTime time, QStringView message, EventSeverity severity, EventBackground background);

    EventSeverity severity(int row) const {
        return attributes_[static_cast<std::size_t>(row - 1)].severity;
    }
    EventBackground background(int row) const {
        return attributes_[static_cast<std::size_t>(row - 1)].background;
    }

    // Back to the caption row.
    void clear();

    // The current cell never stands in the time column.
    bool acceptsCurrentColumn(int column) const override { return column != kTimeColumn; }

protected:
    QString dataText(int row, int column) const override;

private:
    struct Attributes {
        std::int32_t secondOfDay;
        EventSeverity severity;
        EventBackground background;
    };

    PackedTextRows lines_{1};
    std::vector<Attributes> attributes_;
};

} // namespace core
