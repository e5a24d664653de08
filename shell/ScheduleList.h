#pragma once
// The start page's schedule list. The program has no scheduler, so nothing fills it: it
// shows its captions only, and its button's delete and clear items stay disabled.

#include "core/grids/TextGrid.h"

namespace shell {

class ScheduleList final : public core::TextGrid {
    Q_OBJECT

public:
    using core::TextGrid::TextGrid;

    int dataRows() const override { return 0; }
    int columnCount() const override { return 3; }
    core::GridColumn column(int column) const override;

protected:
    QString dataText(int, int) const override { return QString(); }
};

} // namespace shell
