/*
 * Appends one event line to the grid of the shell state's current event page, picks its background
 * by priority, then scrolls to the new row and lets pending events run.
 */
#include "core/actionlists/ActionEventLog.h"

#include "core/actionlists/ActionGrids.h"
#include "core/program/ShellState.h"
#include "core/system/Clock.h"
#include "core/system/EventPump.h"

namespace core {

void ActionEventLog::logEvent(const EventLine& line, bool highlight) {
    if (line.blank())
        return;
    // Background priority: a highlight wins, then a drive in use, then an information line; any
    // other line keeps no background.
    EventBackground background = EventBackground::None;
    if (highlight)
        background = EventBackground::Highlight;
    else if (shell_.driveInUse)
        background = EventBackground::DriveInUse;
    else if (line.severity == EventSeverity::Information)
        background = EventBackground::Information;

    EventGrid& grid = grids_.events(shell_.eventPage);
    const int row = grid.append(clock_.now().time(), line.text, line.severity, background);
    grid.showCell(row, EventGrid::kMessageColumn);
    pump_.processEvents();
}

} // namespace core
