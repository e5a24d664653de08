#pragma once
// The event log of the main window: logEvent appends a styled, time-stamped line
// to the event grid of the page in the shell state's eventPage and lets pending events
// through. The grid shows the line's text without its severity's character.

#include "core/grids/EventGrid.h"
#include "core/grids/EventLog.h"

namespace core {

class ActionGrids;
class Clock;
class EventPump;
struct ShellState;

class ActionEventLog final : public EventLog {
public:
    ActionEventLog(const ShellState& shell, ActionGrids& grids, const Clock& clock, EventPump& pump)
        : shell_(shell), grids_(grids), clock_(clock), pump_(pump) {}

    void logEvent(const EventLine& line, bool highlight = false) override;

private:
    const ShellState& shell_;
    ActionGrids& grids_;
    const Clock& clock_;
    EventPump& pump_;
};

} // namespace core
