#pragma once
// The event log of the main window: logEvent appends a styled, time-stamped line
// to the event grid of the page in the shell state's eventPage and lets pending events
// through.

#include "core/grids/EventGrid.h"
#include "core/grids/EventLog.h"

namespace core {

class ActionGrids;
class Clock;
class EventPump;
struct ShellState;

// A message split by its first character: the style it selects and the text shown.
struct EventLineParts {
    EventStyle style = EventStyle::Plain;
    QString message;
};

class ActionEventLog final : public EventLog {
public:
    ActionEventLog(const ShellState& shell, ActionGrids& grids, const Clock& clock, EventPump& pump)
        : shell_(shell), grids_(grids), clock_(clock), pump_(pump) {}

    void logEvent(const QString& text, bool highlight = false) override;

    // "*" error, "%" option line, "?" information line, "$" ready line: the character
    // selects the style and is removed; any other text is kept whole and plain.
    static EventLineParts eventLinePrefix(const QString& text);

private:
    const ShellState& shell_;
    ActionGrids& grids_;
    const Clock& clock_;
    EventPump& pump_;
};

} // namespace core
