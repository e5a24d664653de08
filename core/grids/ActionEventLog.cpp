/*
 * Turns a text message into one row of the event grid of the page selected by the shell state. The
 * first character picks the style and is stripped; the background follows a fixed precedence.
 * After the row is added and shown, pending window events are processed.
 */
#include "core/grids/ActionEventLog.h"

#include "core/grids/ActionGrids.h"
#include "core/program/ShellState.h"
#include "core/system/Clock.h"
#include "core/system/EventPump.h"

namespace core {

EventLineParts ActionEventLog::eventLinePrefix(const QString& text) {
    EventStyle style = EventStyle::Plain;
    // Empty text gives '\0', which falls to the default case and stays plain and whole.
    const char16_t first = text.isEmpty() ? u'\0' : text.front().unicode();
    switch (first) {
    case u'*':
        style = EventStyle::Error;
        break;
    case u'%':
        style = EventStyle::Option;
        break;
    case u'?':
        style = EventStyle::Information;
        break;
    case u'$':
        style = EventStyle::Ready;
        break;
    default:
        return {EventStyle::Plain, text};
    }
    return {style, text.mid(1)};
}

void ActionEventLog::logEvent(const QString& text, bool highlight) {
    // Whitespace-only text adds no row.
    if (text.trimmed().isEmpty())
        return;
    const EventLineParts parts = eventLinePrefix(text);
    EventBackground background = EventBackground::None;
    // Precedence: the highlight flag first, then a drive in use, then information lines. Only
    // information-styled lines get the information background, and only when neither of the others
    // applies.
    if (highlight)
        background = EventBackground::Highlight;
    else if (shell_.driveInUse)
        background = EventBackground::DriveInUse;
    else if (parts.style == EventStyle::Information)
        background = EventBackground::Information;

    EventGrid& grid = grids_.events(shell_.eventPage);
    const int row = grid.append(clock_.now().time(), parts.message, parts.style, background);
    // Makes the new line's message cell visible before events are processed.
    grid.showCell(row, EventGrid::kMessageColumn);
    pump_.processEvents();
}

} // namespace core
