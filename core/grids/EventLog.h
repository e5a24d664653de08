#pragma once
// The event log of the action pages: every action reports its steps through
// logEvent, which appends one time-stamped line to the event grid of the page
// in the shell state's eventPage.

#include <QString>

namespace core {

class EventLog {
public:
    virtual ~EventLog() = default;

    // A text that is blank after trimming adds nothing. Otherwise the first character
    // selects the line's style and is not shown: "*" error, "%" option line,
    // "?" information line, "$" ready line; any other first character stays part of
    // the text. highlight gives the row the highlight background (the action summary's
    // option lines); otherwise the row is marked while the shell state's driveInUse is set.
    // Pending window events are let through after the line is shown, so a caller must
    // expect a Stop click to run inside the call.
    virtual void logEvent(const QString& text, bool highlight = false) = 0;
};

} // namespace core
