#pragma once
// The start page's schedule list. The program has no scheduler, so nothing fills it: it
// shows its captions only, and its button's delete and clear items stay disabled.

#include "core/grids/TextGrid.h"

namespace core {

class ScheduleList final : public TextGrid {
    Q_OBJECT

public:
    using TextGrid::TextGrid;

    int dataRows() const override { return 0; }
    int columnCount() const override { return 3; }
    GridColumn column(int column) const override;

protected:
    QString dataText(int, int) const override { return QString(); }
};

} // namespace core
