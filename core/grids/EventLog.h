#pragma once
// The event log of the action pages: every action reports its steps through
// logEvent, which appends one time-stamped line to the event grid of the page
// in the shell state's eventPage.

#include "core/grids/EventLine.h"

namespace core {

class EventLog {
public:
    virtual ~EventLog() = default;

    // A blank line adds nothing. Otherwise the line's severity selects its style; the text
    // is shown as it is. highlight gives the row the highlight background (the action
    // summary's option lines); otherwise the row is marked while the shell state's
    // driveInUse is set. Pending window events are let through after the line is shown, so
    // a caller must expect a Stop click to run inside the call.
    virtual void logEvent(const EventLine& line, bool highlight = false) = 0;
};

} // namespace core
